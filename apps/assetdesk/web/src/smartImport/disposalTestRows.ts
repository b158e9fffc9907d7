// Staged rows for the disposal, duplicate and anomaly tests: an active asset row with
// the values given, and a deep freeze to prove a pass leaves its input alone.
import type { StagedRow, StagedValues } from './stagedRow.ts';

export interface RowSpec extends StagedValues {
  sheet?: string;
  row: number;
  assetClass?: string | null;
  rowType?: StagedRow['rowType'];
  status?: StagedRow['status'];
  disposalEvidence?: StagedRow['disposalEvidence'];
  possibleDisposalPairId?: string;
  disposalPairRole?: StagedRow['disposalPairRole'];
}

export function assetRow(spec: RowSpec): StagedRow {
  const { sheet = 'FAR', row, assetClass = 'Machinery', rowType = 'asset', status = 'ready', disposalEvidence,
    possibleDisposalPairId, disposalPairRole, ...values } = spec;
  const staged: StagedRow = {
    id: `${sheet}_${row}`,
    sourceWorkbook: 'register.xlsx',
    sourceSheet: sheet,
    sourceRow: row,
    rawRow: { Description: values.description ?? '', Cost: values.cost ?? '' },
    rowType,
    status,
    assetDescription: values.description,
    assetId: values.referenceCode,
    detectedClass: assetClass,
    suggestedClass: assetClass,
    detectionSource: assetClass === null ? 'unknown' : 'class_column',
    confidence: assetClass === null ? 'unknown' : 'high',
    needsReview: false,
    reviewReason: '',
    mappingWarnings: [],
    reviewedForExport: false,
    values,
  };
  if (disposalEvidence) staged.disposalEvidence = disposalEvidence;
  if (possibleDisposalPairId) staged.possibleDisposalPairId = possibleDisposalPairId;
  if (disposalPairRole) staged.disposalPairRole = disposalPairRole;
  return staged;
}

export { deepFreeze } from './testRows.ts';
