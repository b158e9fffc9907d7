// "Import Summary": what was written, what was not and how to fix it, a digest of the
// decisions and a tie-out per source sheet, each checked PASS or FAIL in whole cents.
import type { DecisionRow } from './decisionRows.ts';
import { fixGuidance } from './fixGuidance.ts';
import type { IssueGroup } from '../issueGroup.ts';
import type { Reconciliation, ReconciliationEntry } from './reconciliation.ts';
import type { ReviewCell } from './reviewSheetLayout.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const SUMMARY_HEADERS = ['Import Summary', 'Count', 'Amount (R)', 'Details', '', '', '', '', ''];
export const SUMMARY_WIDTHS = [34, 14, 18, 42, 18, 18, 72, 72, 42];

export const CHECK_PASS = 'PASS — all captured source rows reconcile';
export const CHECK_FAIL = 'FAIL — do not import; report this reconciliation failure';
export const TIE_OUT_PASS = 'PASS — written + not written = found';
export const TIE_OUT_FAIL = 'FAIL — report this reconciliation failure';

export interface ImportSummaryInput {
  reconciliation: Reconciliation;
  sourceWorkbook?: string;
  scanDate?: string;
  takeOnDate?: string;
  issueGroups: readonly IssueGroup[];
  decisionRows: readonly DecisionRow[];
}

const cents = (value: number) => Math.round(value * 100);
const costOf = (entries: readonly ReconciliationEntry[]) => roundToCents(entries.reduce((sum, e) => sum + (e.cost ?? 0), 0));
const isStructural = (e: ReconciliationEntry) => e.bucket === 'excluded_non_asset';
const isWritten = (e: ReconciliationEntry) => e.bucket === 'written';

/** The five cleaning-decision categories and their counts. */
export function decisionDigest(decisions: readonly DecisionRow[]): Array<[string, number]> {
  const count = (test: (d: DecisionRow) => boolean) => decisions.filter(test).length;
  return [
    ['Clamps', count((d) => d.decisionType === 'accumulated_depreciation_clamp')],
    ['Completion marks', count((d) => d.decisionType === 'depreciation_complete_at_take_on')],
    ['Class assignments', count((d) => d.decisionType === 'Row class confirmation'
      || ((d.decisionType === 'Sheet class decision' || d.decisionType === 'Source class decision') && /\b(?:mapped|created)\b/i.test(d.action)))],
    ['Conversions', count((d) => d.decisionType === 'depreciation_conversion_provenance')],
    ['Acknowledgements', count((d) => d.decisionType === 'Review decision')],
  ];
}

function problemReason(entry: ReconciliationEntry): string {
  if (entry.reasonCode === 'scan_excluded' || entry.reasonCode === 'contra_reconciling') return entry.reason;
  if (entry.eligibilityReason.startsWith('Review this row') && entry.reviewReason) return entry.reviewReason;
  if (entry.bucket === 'excluded_named' && entry.eligibilityReason && entry.eligibilityGate !== 'eligible') return entry.eligibilityReason;
  return entry.reason || entry.eligibilityReason;
}

export function importSummaryRows(input: ImportSummaryInput): ReviewCell[][] {
  const { reconciliation } = input;
  const entries = reconciliation.entries;
  const written = entries.filter(isWritten);
  const notWritten = entries.filter((e) => !isWritten(e) && !isStructural(e));
  const structural = entries.filter(isStructural);
  const writtenCost = costOf(written);
  const notWrittenCost = costOf(notWritten);
  const digest = decisionDigest(input.decisionRows);
  const checkSum = roundToCents(writtenCost + notWrittenCost);
  const agrees = Math.abs(cents(checkSum) - cents(reconciliation.sourceAssetCost)) <= 1 && reconciliation.balanced;
  const byId = new Map(input.issueGroups.map((item) => [item.id, item]));
  const rows: ReviewCell[][] = [
    ['Source workbook', null, null, input.sourceWorkbook || 'Unknown'],
    ['Scan date', null, null, input.scanDate || 'Not recorded'],
    ['Take-on date', null, null, input.takeOnDate || 'Not confirmed'],
    ['Rows scanned', reconciliation.sourceRowsStaged, null, 'Every captured source row'],
    ['Assets written', written.length, writtenCost, 'Written to class sheets'],
    ['Assets NOT written', notWritten.length, notWrittenCost, 'Every asset is itemised below'],
    ['Structural non-asset rows excluded', structural.length, null, 'Blanks, headings, metadata and total/control rows'],
    ['Decisions taken', digest.reduce((sum, [, n]) => sum + n, 0), null,
      'Count of the five cleaning-decision categories below; other operational and provenance records remain on Detail — Decisions'],
    ['Total asset cost found', reconciliation.sourceAssetRows, reconciliation.sourceAssetCost, 'Written plus not written'],
    ['CHECK — written cost + not-written cost = total asset cost found', null, checkSum, agrees ? CHECK_PASS : CHECK_FAIL],
    [],
    ['Problem assets — not written', notWritten.length, notWrittenCost, 'Fix these in Smart Import, then re-download'],
    ['Source sheet', 'Source row', 'Code', 'Description', 'Cost', 'Acc dep', 'Reason', 'How to fix', 'Where'],
  ];
  for (const entry of notWritten) {
    const related = entry.relatedIssueGroupIds.map((id) => byId.get(id)).filter((item): item is IssueGroup => !!item);
    const guidance = fixGuidance(entry, related);
    rows.push([entry.sourceSheet, entry.sourceRow, entry.referenceCode ?? null, entry.description, entry.cost ?? null,
      entry.accumulatedDepreciation ?? null, problemReason(entry), guidance.howToFix, guidance.where]);
  }
  rows.push([], ['Decision digest'], ['Decision category', 'Count'], ...digest.map(([name, n]): ReviewCell[] => [name, n]));
  rows.push([], ['Per-sheet tie-out — written + not written = found'],
    ['Source sheet', 'Assets found', 'Cost found', 'Written', 'Cost written', 'Not written', 'Cost not written', 'Reconciling items (R)', 'Check']);
  const sheets: string[] = [];
  for (const entry of entries) if (!isStructural(entry) && !sheets.includes(entry.sourceSheet)) sheets.push(entry.sourceSheet);
  for (const sheet of sheets) {
    // Found counts each row once; a row entered twice makes the sheet fail to tie.
    const sheetEntries = entries.filter((e) => e.sourceSheet === sheet && !isStructural(e));
    const found = [...new Map(sheetEntries.map((e) => [e.rowId, e])).values()];
    const sheetWritten = sheetEntries.filter(isWritten);
    const sheetNotWritten = sheetEntries.filter((e) => !isWritten(e));
    const contras = costOf(sheetEntries.filter((e) => e.reasonCode === 'contra_reconciling'));
    const foundCost = costOf(found);
    const ties = found.length === sheetEntries.length && cents(foundCost) === cents(roundToCents(costOf(sheetWritten) + costOf(sheetNotWritten)));
    rows.push([sheet, found.length, foundCost, sheetWritten.length, costOf(sheetWritten), sheetNotWritten.length, costOf(sheetNotWritten),
      contras === 0 ? null : contras, ties ? TIE_OUT_PASS : TIE_OUT_FAIL]);
  }
  rows.push([], ['Reconciling items are excluded contra lines the source sheet totals include — until the source is corrected, that class total in the clean register differs from the source total by exactly that amount.']);
  return rows;
}
