// Staged rows and empty decision inputs for the clean workbook's tests and benchmark.
import type { StagedRow, StagedValues } from '../stagedRow.ts';
import type { CleanWorkbookInputs } from './buildCleanWorkbook.ts';

export function stagedRow(sheet: string, sourceRow: number, values: StagedValues, extra: Partial<StagedRow> = {}): StagedRow {
  const className = extra.suggestedClass !== undefined ? extra.suggestedClass : null;
  return {
    id: `${sheet}_${sourceRow}`,
    sourceWorkbook: 'messy.xlsx',
    sourceSheet: sheet,
    sourceRow,
    rawRow: Object.fromEntries(Object.entries(values).filter(([, v]) => v !== undefined && typeof v !== 'object')),
    rowType: 'asset',
    status: 'ready',
    detectedClass: className,
    suggestedClass: className,
    detectionSource: 'sheet_name',
    confidence: 'high',
    needsReview: false,
    reviewReason: '',
    mappingWarnings: [],
    reviewedForExport: true,
    values,
    ...extra,
  };
}

export function noDecisions(overrides: Partial<CleanWorkbookInputs> = {}): CleanWorkbookInputs {
  return {
    sourceWorkbook: 'messy.xlsx',
    issueGroups: [],
    disposalPairs: [],
    disposalOverrides: [],
    depreciationTreatmentOverrides: [],
    depreciationCompletionDecisions: [],
    mappingOverrides: [],
    anomalyDecisions: [],
    issueAcknowledgements: [],
    sheetClassDecisions: [],
    sourceClassDecisions: [],
    rowClassDecisions: [],
    scanDate: '2026-12-15',
    confirmedTakeOnDate: '2026-02-28',
    requireReviewedForExport: true,
    ...overrides,
  };
}
