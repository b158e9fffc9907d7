// One sheet of a messy register to staged rows: every line is typed (asset,
// heading, total, note, ...), the section it lies in is tracked, and each asset
// gets its values and its class from the strongest evidence on the sheet.
import { cellText, rowToRecord } from '../import/cellText.ts';
import { matchAssetClass } from '../import/matchAssetClass.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { isTotalRow } from '../import/totalRows.ts';
import { detectClass } from './detectClass.ts';
import { disposalEvidence, hasDisposalHeadingWords } from './disposalEvidence.ts';
import { detectColumns } from './detectColumns.ts';
import { isHeaderRow, mergedHeaders } from './headerRow.ts';
import { classHeadingLabel, isAmbiguousHeading, isRegisterClassLabel } from './headingText.ts';
import { mapSheet } from './mapSheet.ts';
import { columnOf, readMoney, readRowValues, type RowColumns } from './rowValues.ts';
import {
  hasTotalText, headingTextOf, isAssetCandidate, isNumberedHeaderRow, isSpentValue, rowTypeOf, statusFlagOf, type StatusFlag,
} from './rowTypes.ts';
import { settleSlashDates } from '../import/settleSlashDates.ts';
import { applyColumnGuides, refineDetection, type SheetMapping } from './sheetMapping.ts';
import type { ColumnGuide } from './sheetGuide.ts';
import type { ClassRowMode, DisposalEvidence, RowType, StagedRow, StagedValues } from './stagedRow.ts';

export interface ParseSheetInput {
  sourceWorkbook: string;
  sheetName: string;
  rows: readonly (readonly unknown[])[];
  columnGuides?: readonly ColumnGuide[];
  classRowMode?: ClassRowMode;
}

export interface ParsedSheet {
  rows: StagedRow[];
  mapping: SheetMapping;
}

export const ambiguousHeadingReason = (text: string): string =>
  `Ambiguous section heading "${text}" — assign a Tolvar class to rows below (not auto-mapped).`;
export const registerLabelReason = (label: string): string =>
  `Register class label "${label}" is not a Tolvar class — map it to a predefined class or keep it as a custom class.`;
export const registerLabelRowReason = (label: string): string =>
  `Source class "${label}" needs an explicit class decision — map it to a Tolvar class or keep it as a custom class.`;
export const underAmbiguousHeading = (label: string): string =>
  `Under ambiguous heading "${label}" — assign a Tolvar asset class (not auto-mapped).`;
const zeroValueReason = (flag: StatusFlag) => `Excluded fully ${flag === 'scrap' ? 'scrapped' : 'disposed'} asset with no remaining take-on cost.`;

interface Section {
  sectionClass: string;
  ambiguousHeading: string;
  registerLabel: string;
  disposalSubheading: string;
}
const EMPTY_SECTION: Section = { sectionClass: '', ambiguousHeading: '', registerLabel: '', disposalSubheading: '' };

const filledTexts = (cells: readonly unknown[]) => cells.map(cellText).filter((text) => text !== '');
const hasNumber = (cells: readonly unknown[]) =>
  cells.some((cell) => typeof cell === 'number' || /^[+-]?R?\s?\d[\d\s,]*(?:\.\d+)?$/.test(cellText(cell)));

function adjacentLabelOf(cells: readonly unknown[] | undefined): string | undefined {
  const texts = filledTexts(cells ?? []);
  if (texts.length !== 1) return undefined;
  const [text] = texts;
  return text.length <= 60 && /[A-Za-z]/.test(text) && !/^\d/.test(text) ? text : undefined;
}

export function parseSheet(input: ParseSheetInput): ParsedSheet {
  const { sourceWorkbook, sheetName, rows } = input;
  const mode: ClassRowMode = input.classRowMode ?? 'auto';
  const guides = input.columnGuides ?? [];
  const mapped = mapSheet(sheetName, rows, guides);
  const termUnit = mapped.mapping.depreciationTermUnit;
  let columns: RowColumns | null = null;
  let section: Section = EMPTY_SECTION;
  const staged: StagedRow[] = [];

  const base = (index: number, rowType: RowType, rawRow: Record<string, unknown>, reviewReason: string, values: StagedValues = {}): StagedRow => ({
    id: `${sheetName}_${index + 1}`,
    sourceWorkbook,
    sourceSheet: sheetName,
    sourceRow: index + 1,
    rawRow,
    rowType,
    status: 'excluded',
    detectedClass: null,
    suggestedClass: null,
    detectionSource: 'unknown',
    confidence: 'unknown',
    needsReview: false,
    reviewReason: reviewReason || `Excluded ${rowType} row.`,
    mappingWarnings: [],
    reviewedForExport: false,
    values,
  });
  const rawOf = (cells: readonly unknown[]) => (columns ? rowToRecord(columns.headers, cells) : { value: filledTexts(cells).join(' ') });
  const record = (index: number, rowType: RowType, reason = '', values: StagedValues = {}) => {
    const cells = rows[index];
    const single = rowType === 'class_heading' || rowType === 'subheading' || rowType === 'total';
    staged.push(base(index, rowType, single ? { value: filledTexts(cells).join(' ') } : rawOf(cells), reason, values));
  };
  const evidenceOf = (values: StagedValues, cells: readonly unknown[], flag: StatusFlag | null): DisposalEvidence | undefined => {
    if (!columns) return undefined;
    const at = (field: Parameters<typeof columnOf>[1]) => columnOf(columns!, field);
    const profitLoss = at('disposalProfitLoss');
    const profitLossValue = profitLoss < 0 ? undefined : readMoney(cells[profitLoss]);
    const evidence = disposalEvidence({
      description: values.description,
      cost: values.cost,
      accumulatedDepreciation: values.accDepreciationAtTakeOn,
      carryingAmount: values.carryingAmount,
      disposalDateValue: values.disposalDate,
      proceedsValue: values.disposalProceeds,
      profitLossValue,
      disposalDateColumnPresent: at('disposalDate') >= 0,
      proceedsColumnPresent: at('disposals') >= 0,
      profitLossColumnPresent: profitLoss >= 0,
      sheetName,
      sectionHeading: section.disposalSubheading || undefined,
      statusFlag: flag,
    });
    return evidence.band === 'not_disposal' ? undefined : evidence;
  };
  const zeroValue = (index: number, values: StagedValues, cells: readonly unknown[], flag: StatusFlag) => {
    record(index, 'zero_value_non_asset', zeroValueReason(flag), values);
    const evidence = evidenceOf(values, cells, flag);
    if (evidence) staged[staged.length - 1] = { ...staged[staged.length - 1], disposalEvidence: evidence };
  };

  rows.forEach((cells, index) => {
    if (index === mapped.headerIndex) {
      columns = { headers: mapped.headers, detection: mapped.detection, termUnit };
      return;
    }
    const heading = headingTextOf(cells, mode);
    const rowType = rowTypeOf(rows, index);
    if (heading !== null) {
      const headingClass = mode === 'section_heading' ? classHeadingLabel(heading) : (() => {
        const match = matchAssetClass(heading);
        return match?.kind === 'match' ? match.assetClass : null;
      })();
      if (headingClass !== null) {
        section = { ...EMPTY_SECTION, sectionClass: headingClass };
        record(index, 'class_heading');
        return;
      }
      if (mode === 'section_heading' && isAmbiguousHeading(heading)) {
        section = { ...EMPTY_SECTION, ambiguousHeading: heading };
        record(index, 'subheading', ambiguousHeadingReason(heading));
        return;
      }
      if (hasDisposalHeadingWords(heading)) {
        section = { ...section, disposalSubheading: heading };
        record(index, 'subheading');
        return;
      }
      if (mode === 'section_heading' && rowType === null && isRegisterClassLabel(heading)) {
        section = { ...EMPTY_SECTION, registerLabel: heading, disposalSubheading: section.disposalSubheading };
        record(index, 'subheading', registerLabelReason(heading));
        return;
      }
    }
    if (columns !== null && index > mapped.headerIndex && isHeaderRow(rows, index)) {
      const headers = mergedHeaders(rows, index);
      const detection = applyColumnGuides(sheetName, headers, refineDetection(headers, rows, index, detectColumns(headers)), guides);
      columns = { headers, detection, termUnit };
      record(index, 'repeated_header');
      return;
    }
    if (rowType !== null) {
      record(index, rowType);
      if (rowType === 'total' || rowType === 'summary' || hasTotalText(cells)) section = EMPTY_SECTION;
      return;
    }
    if (columns === null) return;
    const current: RowColumns = columns;
    const values = readRowValues(cells, current);
    const flag = statusFlagOf(cells);
    const referenceIndex = columnOf(current, 'assetId');
    if (isTotalRow({
      description: values.description ?? '', referenceCode: referenceIndex < 0 ? '' : cells[referenceIndex],
      purchaseDate: values.purchaseDate ?? '', cost: values.cost ?? '',
    })) {
      section = EMPTY_SECTION;
      record(index, 'total');
      return;
    }
    const candidate = isAssetCandidate(values, columnOf(current, 'carryingAmount') >= 0);
    if (mode === 'section_heading' && !candidate) {
      const text = filledTexts(cells).join(' ');
      const headingClass = text === '' ? null : classHeadingLabel(text);
      if (headingClass !== null) {
        section = { ...EMPTY_SECTION, sectionClass: headingClass };
        record(index, 'class_heading');
      } else if (text !== '' && isAmbiguousHeading(text)) {
        section = { ...EMPTY_SECTION, ambiguousHeading: text };
        record(index, 'subheading', ambiguousHeadingReason(text));
      } else if (flag !== null && isSpentValue(values)) {
        zeroValue(index, values, cells, flag);
      } else {
        record(index, text === '' ? 'blank' : 'metadata');
      }
      return;
    }
    if (mode === 'auto' && (((!hasNumber(cells) && filledTexts(cells).length < 2) || isNumberedHeaderRow(rows, index)) || !candidate)) {
      const zeroBalances = (values.cost ?? 0) === 0 && (values.accDepreciationAtTakeOn ?? 0) === 0;
      if (flag !== null && isSpentValue(values)) zeroValue(index, values, cells, flag);
      else if (zeroBalances && (values.description !== undefined || values.referenceCode !== undefined || filledTexts(cells).length > 0)) {
        record(index, 'zero_value_non_asset', 'Excluded zero_cost_zero_acc_dep row.', values);
      } else if (hasTotalText(cells)) section = EMPTY_SECTION;
      return;
    }
    if (flag !== null && isSpentValue(values)) {
      zeroValue(index, values, cells, flag);
      return;
    }
    staged.push(assetRow(index, cells, values, current, flag));
  });

  function assetRow(index: number, cells: readonly unknown[], values: StagedValues, current: RowColumns, flag: StatusFlag | null): StagedRow {
    const classIndex = columnOf(current, 'classColumn');
    const classText = mode === 'auto' && classIndex >= 0 ? cellText(cells[classIndex]) : '';
    const byRegisterLabel = mode === 'section_heading' && section.sectionClass === '' && section.registerLabel !== '';
    const found = byRegisterLabel
      ? { assetClass: null, source: 'section_heading' as const, confidence: 'unknown' as const, matchedKeyword: section.registerLabel, needsReview: true, reviewReason: registerLabelRowReason(section.registerLabel) }
      : detectClass({ classColumnValue: classText, sectionClass: section.sectionClass, sheetName, description: values.description });
    const warnings: string[] = [];
    if (columnOf(current, 'description') < 0) warnings.push('Description could not be mapped.');
    else if (values.description !== undefined && !/^[+-]?\d+(?:[.,]\d+)?$/.test(values.description) && parseImportDate(values.description).ok) {
      warnings.push('Description looks like a date and needs review.');
    }
    if (columnOf(current, 'cost') < 0) warnings.push('Cost could not be mapped.');
    else if (values.cost === undefined) warnings.push('Cost value could not be parsed.');
    const headingNote = found.assetClass === null && section.ambiguousHeading !== '' ? underAmbiguousHeading(section.ambiguousHeading) : '';
    const needsReview = found.needsReview || warnings.length > 0 || headingNote !== '';
    const evidence = evidenceOf(values, cells, flag);
    const adjacentLabel = values.description === undefined ? adjacentLabelOf(rows[index - 1]) : undefined;
    const sourceClassLabel = classText !== '' ? classText : byRegisterLabel ? section.registerLabel : undefined;
    return {
      id: `${sheetName}_${index + 1}`,
      sourceWorkbook,
      sourceSheet: sheetName,
      sourceRow: index + 1,
      rawRow: rowToRecord(current.headers, cells),
      rowType: 'asset',
      status: found.assetClass === null ? 'unclassified' : needsReview ? 'needs_review' : 'ready',
      ...(values.description === undefined ? {} : { assetDescription: values.description }),
      ...(values.referenceCode === undefined ? {} : { assetId: values.referenceCode }),
      ...(adjacentLabel === undefined ? {} : { adjacentLabel }),
      ...(sourceClassLabel === undefined ? {} : { sourceClassLabel }),
      detectedClass: found.assetClass,
      suggestedClass: found.assetClass,
      ...(found.sourceSheetClass === undefined ? {} : { sourceSheetClass: found.sourceSheetClass }),
      detectionSource: found.source,
      confidence: found.confidence,
      ...(found.matchedKeyword === undefined ? {} : { matchedKeyword: found.matchedKeyword }),
      needsReview,
      reviewReason: [found.reviewReason, headingNote, ...warnings].filter((text) => text !== '').join(' '),
      mappingWarnings: warnings,
      reviewedForExport: false,
      values,
      ...(evidence === undefined ? {} : { disposalEvidence: evidence }),
    };
  }

  return { rows: settleSheetDates(staged), mapping: mapped.mapping };
}

/** Slash dates of the purchase and take-on columns, each settled over the whole sheet. */
function settleSheetDates(rows: StagedRow[]): StagedRow[] {
  let settled = rows;
  for (const key of ['purchaseDate', 'takeOnDate'] as const) {
    const before = settled.map((row) => row.values[key] ?? null);
    const after = settleSlashDates(before);
    settled = settled.map((row, i) => (after[i] === before[i] ? row : { ...row, values: { ...row.values, [key]: after[i] ?? undefined } }));
  }
  return settled;
}
