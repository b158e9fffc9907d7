// Depreciation-complete assets: rows whose source shows they were written off
// before take-on. Clear evidence (an explicit 0 % rate, accumulated depreciation
// at cost) marks the row; weaker evidence (no periodic charge in the source period,
// a nominal life that ended before it) only suggests it, for the user to decide.
import { readTermValue } from '../import/depreciationTerms.ts';
import { clampAccumulatedDepreciation } from '../import/clampAccumulatedDepreciation.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { depreciates } from '../model/assetClasses.ts';
import { isActiveAsset, isAmount } from './balanceAmounts.ts';
import { latestByKey, type DepreciationCompletionDecision } from './depreciationDecisions.ts';
import { fullyDepreciated } from './fullyDepreciated.ts';
import { hasAny, norm } from './headerText.ts';
import { cellAt, mappedCell, mappedHeader, mappingsBySheet } from './mappedCells.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { DepreciationCompletionEvidence, StagedRow } from './stagedRow.ts';

export const MARKER_HEADER = 'Depreciation Complete at Take-on';
const RATE_HEADER = 'Depreciation rate';
const EXPLICIT_ZERO = /^0+(?:\.0+)?\s*%?$/;

/** Active asset rows of a depreciated class with a positive cost, outside any disposal pair or strong disposal evidence. */
export function completionEligible(row: StagedRow): boolean {
  const cost = row.values.cost;
  return isActiveAsset(row)
    && row.possibleDisposalPairId === undefined
    && row.disposalEvidence?.band !== 'high'
    && row.detectedClass !== null && depreciates(row.detectedClass)
    && isAmount(cost) && cost > 0;
}

/** The start shared by the charge bands of every sheet that has one, when at least two do. */
export function sharedSourcePeriodStart(mappings: readonly SheetMapping[]): string | null {
  const starts = mappings.flatMap((mapping) => (mapping.periodicDepreciationChargeBand ? [mapping.periodicDepreciationChargeBand.sourcePeriodStart] : []));
  return starts.length >= 2 && starts.every((start) => start === starts[0]) ? starts[0] : null;
}

/** `iso` plus `months`, on the same day or the month's last day when that is earlier. */
export function addMonths(iso: string, months: number): string {
  const [year, month, day] = iso.split('-').map(Number);
  const index = year * 12 + (month - 1) + months;
  const y = Math.floor(index / 12);
  const m = index - y * 12 + 1;
  const last = new Date(Date.UTC(y, m, 0)).getUTCDate();
  return `${String(y).padStart(4, '0')}-${String(m).padStart(2, '0')}-${String(Math.min(day, last)).padStart(2, '0')}`;
}

function isCalendarDate(text: string | undefined): text is string {
  if (!text || !/^\d{4}-\d{2}-\d{2}$/.test(text)) return false;
  const [y, m, d] = text.split('-').map(Number);
  const date = new Date(Date.UTC(y, m - 1, d));
  return date.getUTCFullYear() === y && date.getUTCMonth() === m - 1 && date.getUTCDate() === d;
}

const ACCUMULATED = ['accumulated depreciation', 'accumulated depr', 'acc dep', 'acc depr', 'acc depreciation', 'accum dep', 'accum depr'];
const OPENING = ['opening', 'open', 'begin', 'beginning', 'b f', 'brought forward'];
const CLOSING = ['closing', 'close', 'end', 'c f', 'carried forward'];

/** Whether the raw row carries an opening and a closing accumulated depreciation that differ: the asset still depreciated. */
function depreciatedInPeriod(row: StagedRow): boolean {
  const opening: number[] = [];
  const closing: number[] = [];
  for (const [header, cell] of Object.entries(row.rawRow)) {
    const text = norm(header);
    if (!hasAny(text, ACCUMULATED)) continue;
    const amount = typeof cell === 'number' ? cell : parseMoney(String(cell ?? ''));
    if (amount === null || !Number.isFinite(amount)) continue;
    if (hasAny(text, OPENING)) opening.push(amount);
    else if (hasAny(text, CLOSING)) closing.push(amount);
  }
  return opening.some((a) => closing.some((b) => Math.abs(a - b) > 0.005));
}

type Found = Omit<DepreciationCompletionEvidence, 'sourceSheet' | 'sourceRow'>;

function automaticEvidence(row: StagedRow, mapping: SheetMapping | undefined): Found | null {
  const rate = mappedCell(row, mapping, 'depreciationRate');
  if (rate && ((typeof rate.value === 'number' && rate.value === 0) || (typeof rate.value === 'string' && EXPLICIT_ZERO.test(rate.text)))) {
    return { outcome: 'automatic', mode: 'explicit_zero_rate', sourceHeader: rate.header, sourceValue: rate.text };
  }
  const { cost, accDepreciationAtTakeOn: accumulated } = row.values;
  if (!isAmount(cost) || !isAmount(accumulated)) return null;
  const header = mappedHeader(mapping, 'accumulatedDepreciation') ?? 'Accumulated depreciation';
  const cell = mappedCell(row, mapping, 'accumulatedDepreciation');
  const sourceValue = cell && cell.text !== '' ? cell.text : String(accumulated);
  if (accumulated === cost) return { outcome: 'automatic', mode: 'accumulated_depreciation_equals_cost', sourceHeader: header, sourceValue };
  if (clampAccumulatedDepreciation(cost, accumulated).clampRecord) {
    return { outcome: 'automatic', mode: 'accumulated_depreciation_overshoot_clamped', sourceHeader: header, sourceValue };
  }
  return null;
}

function suggestedEvidence(row: StagedRow, mapping: SheetMapping | undefined, sharedStart: string | null): Found | null {
  const { cost, accDepreciationAtTakeOn, carryingAmount } = row.values;
  const remaining = isAmount(carryingAmount) ? carryingAmount : (cost ?? 0) - (isAmount(accDepreciationAtTakeOn) ? accDepreciationAtTakeOn : 0);
  if (!(remaining > 0)) return null;
  const band = mapping?.periodicDepreciationChargeBand;
  if (band) {
    const texts = band.columnIndices.map((index) => cellAt(row, mapping, index)?.text ?? '');
    if (texts.every((text) => text === '' || parseMoney(text) === 0)) {
      return {
        outcome: 'suggested', mode: 'zero_periodic_depreciation_charges', sourceHeader: band.sourceLabel,
        sourceValue: texts.map((text) => (text === '' ? 'blank' : text)).join(', '),
        sourcePeriodStart: band.sourcePeriodStart, sourcePeriodEnd: band.sourcePeriodEnd,
      };
    }
  }
  if (!sharedStart || !isCalendarDate(row.values.purchaseDate) || depreciatedInPeriod(row)) return null;
  const rate = mappedCell(row, mapping, 'depreciationRate');
  const reading = rate ? readTermValue(RATE_HEADER, rate.value) : null;
  if (!rate || !reading) return null;
  const nominalLifeEndDate = addMonths(row.values.purchaseDate, reading.months);
  if (nominalLifeEndDate >= sharedStart) return null;
  return {
    outcome: 'suggested', mode: 'nominal_life_before_shared_source_period', sourceHeader: rate.header, sourceValue: rate.text,
    sourcePeriodStart: sharedStart, nominalLifeEndDate,
  };
}

/** The row without evidence found by an earlier run: suggestions dropped, automatic marks removed. */
function withoutFoundEvidence(row: StagedRow): StagedRow {
  const outcome = row.depreciationCompletionEvidence?.outcome;
  if (outcome !== 'suggested' && outcome !== 'automatic') return row;
  const next: StagedRow = { ...row };
  delete next.depreciationCompletionEvidence;
  if (outcome === 'automatic') {
    next.values = { ...row.values };
    delete next.values.depreciationCompleteAtTakeOn;
  }
  return next;
}

/** Completion evidence worked out again for every row from the mappings given (the included sheets). */
export function addCompletionEvidence(rows: readonly StagedRow[], mappings: readonly SheetMapping[]): StagedRow[] {
  const bySheet = mappingsBySheet(mappings);
  const sharedStart = sharedSourcePeriodStart(mappings);
  return rows.map((original) => {
    const row = withoutFoundEvidence(original);
    if (!completionEligible(row)) return row;
    const at = { sourceSheet: row.sourceSheet, sourceRow: row.sourceRow };
    if (row.values.depreciationCompleteAtTakeOn === true) {
      if (row.depreciationCompletionEvidence) return row;
      return {
        ...row,
        depreciationCompletionEvidence: { outcome: 'accepted', mode: 'existing_marker', ...at, sourceHeader: MARKER_HEADER, sourceValue: 'TRUE' },
      };
    }
    const mapping = bySheet.get(row.sourceSheet);
    const automatic = automaticEvidence(row, mapping);
    if (automatic) {
      return { ...row, values: { ...row.values, depreciationCompleteAtTakeOn: true }, depreciationCompletionEvidence: { ...automatic, ...at } };
    }
    const suggested = suggestedEvidence(row, mapping, sharedStart);
    return suggested ? { ...row, depreciationCompletionEvidence: { ...suggested, ...at } } : row;
  });
}

/** Suggested rows the user marked become marked, with the evidence accepted. */
export function applyCompletionDecisions(rows: readonly StagedRow[], decisions: readonly DepreciationCompletionDecision[]): StagedRow[] {
  const marked = latestByKey(decisions, (decision) => decision.rowId);
  return rows.map((row) => {
    const evidence = row.depreciationCompletionEvidence;
    if (marked.get(row.id)?.decision !== 'mark_depreciation_complete' || evidence?.outcome !== 'suggested') return row;
    return {
      ...row,
      values: { ...row.values, depreciationCompleteAtTakeOn: true },
      depreciationCompletionEvidence: { ...evidence, outcome: 'accepted' },
    };
  });
}

/** Suggested rows not yet marked, unless their balances already show them fully depreciated. */
export function rowsAwaitingCompletionDecision(rows: readonly StagedRow[]): StagedRow[] {
  return rows.filter((row) => {
    if (row.depreciationCompletionEvidence?.outcome !== 'suggested' || row.values.depreciationCompleteAtTakeOn === true) return false;
    const reading = fullyDepreciated(row);
    return !(reading.fullyDepreciated && !reading.conflict);
  });
}
