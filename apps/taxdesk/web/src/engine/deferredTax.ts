// Deferred tax under IAS 12, from the schedule of the workbook: measured rows (carrying
// amount and tax base at the start and end of the year) and manual rows (balances
// entered directly), the generated asset on the assessed loss, the totals, the effect of
// a rate change on the opening balances, the review of rows linked to temporary
// differences, and warnings for items that belong in other comprehensive income.
// Balances are magnitudes; a movement is positive for a charge to profit or loss.

import { groupedDigits, hasValue, plainNumber, readFigure, resolvePriorYearRate, textOf, toAmount } from './amounts.ts';
import { computeCurrentTax, type CurrentTaxResult } from './currentTax.ts';
import { deferredLinkKeyOf, indexTemporaryRows, type TemporaryLinkIndex } from './differences.ts';
import { type Fields, fieldsOf, hasOwn, isPresent, rowsOf } from './workbook.ts';

export type DeferredPosition = 'asset' | 'liability' | 'nil';
export type ItemKind = 'asset' | 'liability';
export type ClassificationStatus = 'measured' | 'needs_classification' | 'incomplete_inputs' | 'manual';

export const DEFERRED_TOLERANCE = 0.005;
export const ASSESSED_LOSS_ITEM_ID = 'generated-assessed-loss-dta';
export const ASSESSED_LOSS_ITEM_DESCRIPTION = 'Assessed loss — deferred tax asset';

export interface DeferredTaxMeasurement {
  openingCarryingAmount: number;
  openingTaxBase: number;
  closingCarryingAmount: number;
  closingTaxBase: number;
  openingTemporaryDifference: number;
  closingTemporaryDifference: number;
  applicableRate: number;
  inputMode: 'measured' | 'manual';
  itemKind?: ItemKind;
  classificationStatus: ClassificationStatus;
  explanation?: string;
}

export interface EvaluatedScheduleRow {
  id: string;
  description: string;
  deferredLinkKey: string;
  position: DeferredPosition;
  openingPosition?: ItemKind;
  openingBalance: number;
  closingBalance: number;
  measurement?: DeferredTaxMeasurement;
  needsClassification: boolean;
  incompleteInputs: boolean;
  explanation?: string;
}

export interface DeferredTaxItem {
  id: string;
  description: string;
  position: DeferredPosition;
  openingPosition?: ItemKind;
  openingBalance: number;
  closingBalance: number;
  movement: number;
  deferredLinkKey?: string;
  measurement?: DeferredTaxMeasurement;
  needsClassification: boolean;
  incompleteInputs: boolean;
  explanation?: string;
}

export interface DeferredTaxTotals {
  openingDeferredTax: number;
  closingDeferredTax: number;
  plMovement: number;
  ociMovement: number;
  totalAsset: number;
  totalLiability: number;
  netBalance: number;
}

export interface DeferredLinkReview {
  dtDescription: string;
  label: string;
  expectedMovement: number;
  actualMovement: number;
  status: 'matched' | 'review' | 'unlinked';
  note: string;
}

export interface DeferredTaxResult {
  items: DeferredTaxItem[];
  totals: DeferredTaxTotals;
  globalRate: number;
  priorGlobalRate?: number;
  rateChangeEffect: number;
  linkReview: DeferredLinkReview[];
  ociWarnings: string[];
}

// Halves toward positive infinity.
export function roundToCents(value: number): number {
  return Math.round(value * 100) / 100;
}

// "R1,250" for whole rand, "R1,250.50" otherwise.
export function formatRandAmount(value: number): string {
  const size = roundToCents(Math.abs(value));
  return `R${groupedDigits(size, Number.isInteger(size) ? 0 : 2)}`;
}

export function signedDeferredBalance(position: unknown, amount: number): number {
  if (position === 'asset') return amount;
  if (position === 'liability') return -amount;
  return 0;
}

// The charge to profit or loss of a row's movement between two balances.
export function plMovementOf(position: unknown, openingBalance: number, closingBalance: number): number {
  if (position === 'liability') return closingBalance - openingBalance;
  if (position === 'asset') return openingBalance - closingBalance;
  return 0;
}

const MEASURED_AMOUNT_NAMES = ['openingCarryingAmount', 'openingTaxBase', 'closingCarryingAmount', 'closingTaxBase'] as const;

// Rows stored without an input mode are measured when they carry any measured amount,
// even an empty one.
function isMeasuredRow(row: Fields): boolean {
  if (row.inputMode === 'measured') return true;
  if (row.inputMode === 'manual') return false;
  return MEASURED_AMOUNT_NAMES.some((name) => hasOwn(row, name));
}

const hasOwnRate = (row: Fields) => isPresent(row.taxRate);
const itemKindOf = (row: Fields): ItemKind | undefined => (row.itemKind === 'asset' || row.itemKind === 'liability' ? row.itemKind : undefined);

function measuredAmounts(row: Fields) {
  return {
    openingCarryingAmount: toAmount(row.openingCarryingAmount),
    openingTaxBase: toAmount(row.openingTaxBase),
    closingCarryingAmount: toAmount(row.closingCarryingAmount),
    closingTaxBase: toAmount(row.closingTaxBase),
  };
}

interface Measured {
  position: DeferredPosition;
  balance: number;
}

// One temporary difference at one rate: a taxable difference gives a liability, a
// deductible one an asset; which is which depends on the item's kind.
export function measureDeferredPosition(difference: number, rate: number, itemKind: ItemKind): Measured {
  if (Math.abs(difference) <= DEFERRED_TOLERANCE || rate === 0) return { position: 'nil', balance: 0 };
  const balance = roundToCents((Math.abs(difference) * rate) / 100);
  const taxable = itemKind === 'asset' ? difference > 0 : difference < 0;
  return { position: taxable ? 'liability' : 'asset', balance };
}

const POSITION_WORDS: Record<DeferredPosition, string> = {
  asset: 'deferred tax asset',
  liability: 'deferred tax liability',
  nil: 'nil deferred tax',
};
const NATURE_WORDS: Record<DeferredPosition, string> = {
  asset: 'deductible temporary difference',
  liability: 'taxable temporary difference',
  nil: 'temporary difference',
};

function explainMeasurement(
  amounts: ReturnType<typeof measuredAmounts>,
  closingDifference: number,
  itemKind: ItemKind,
  position: DeferredPosition,
  closingBalance: number,
  rate: number,
  flip?: { from: ItemKind; openingBalance: number },
): string {
  const carrying = formatRandAmount(amounts.closingCarryingAmount);
  const base = formatRandAmount(amounts.closingTaxBase);
  const kind = itemKind === 'asset' ? 'an asset item' : 'a liability item';
  const atRate = `${plainNumber(roundToCents(rate))}%`;
  let text: string;
  if (Math.abs(closingDifference) <= DEFERRED_TOLERANCE) {
    text = `Carrying amount ${carrying} equals tax base ${base} on ${kind} → no temporary difference → nil deferred tax at ${atRate}.`;
  } else {
    const comparison = amounts.closingCarryingAmount > amounts.closingTaxBase ? 'exceeds' : 'is less than';
    text =
      `Carrying amount ${carrying} ${comparison} tax base ${base} on ${kind} → ${NATURE_WORDS[position]} ${formatRandAmount(closingDifference)}` +
      ` → ${POSITION_WORDS[position]} ${formatRandAmount(closingBalance)} at ${atRate}.`;
  }
  if (flip) {
    text +=
      ` The position moved from a ${POSITION_WORDS[flip.from]} of ${formatRandAmount(flip.openingBalance)} to a ${POSITION_WORDS[position]} ` +
      `of ${formatRandAmount(closingBalance)}; the full movement is recognised in profit or loss.`;
  }
  return text;
}

const INCOMPLETE_WITH_KIND =
  'Measured row is incomplete: enter both closing carrying amount and closing tax base before IAS 12 measurement can compute. Blank values are not treated as zero.';
const INCOMPLETE_WITHOUT_KIND =
  'Measured row is incomplete: choose item kind and enter both closing carrying amount and closing tax base before IAS 12 measurement can compute. Blank values are not treated as zero.';
const NEEDS_KIND = 'Measured row needs item kind (asset or liability) before IAS 12 measurement can compute.';

// Results are built member by member rather than with object spreads: V8 makes spread
// copies that gain members many times more slowly, and this runs on every edit.
interface RowIdentity {
  id: string;
  description: string;
  deferredLinkKey: string;
}

type Amounts = ReturnType<typeof measuredAmounts>;

function measurementOf(
  amounts: Amounts,
  openingDifference: number,
  closingDifference: number,
  applicableRate: number,
  inputMode: DeferredTaxMeasurement['inputMode'],
  itemKind: ItemKind | undefined,
  classificationStatus: ClassificationStatus,
  explanation?: string,
): DeferredTaxMeasurement {
  const measurement: DeferredTaxMeasurement = {
    openingCarryingAmount: amounts.openingCarryingAmount,
    openingTaxBase: amounts.openingTaxBase,
    closingCarryingAmount: amounts.closingCarryingAmount,
    closingTaxBase: amounts.closingTaxBase,
    openingTemporaryDifference: openingDifference,
    closingTemporaryDifference: closingDifference,
    applicableRate,
    inputMode,
    classificationStatus,
  };
  if (itemKind) measurement.itemKind = itemKind;
  if (explanation !== undefined) measurement.explanation = explanation;
  return measurement;
}

function evaluatedRow(
  identity: RowIdentity,
  position: DeferredPosition,
  openingBalance: number,
  closingBalance: number,
  measurement: DeferredTaxMeasurement | undefined,
  flags: { needsClassification?: boolean; incompleteInputs?: boolean; openingPosition?: ItemKind; explanation?: string } = {},
): EvaluatedScheduleRow {
  const row: EvaluatedScheduleRow = {
    id: identity.id,
    description: identity.description,
    deferredLinkKey: identity.deferredLinkKey,
    position,
    openingBalance,
    closingBalance,
    needsClassification: flags.needsClassification === true,
    incompleteInputs: flags.incompleteInputs === true,
  };
  if (flags.openingPosition) row.openingPosition = flags.openingPosition;
  if (measurement) row.measurement = measurement;
  if (flags.explanation !== undefined) row.explanation = flags.explanation;
  return row;
}

function evaluateMeasuredRow(row: Fields, identity: RowIdentity, rate: number, priorRate?: number): EvaluatedScheduleRow {
  const ownRate = hasOwnRate(row);
  const closingRate = ownRate ? toAmount(row.taxRate) : rate;
  const itemKind = itemKindOf(row);
  const amounts = measuredAmounts(row);

  const incomplete =
    !hasValue(row.closingCarryingAmount) || !hasValue(row.closingTaxBase) || hasValue(row.openingCarryingAmount) !== hasValue(row.openingTaxBase);
  if (incomplete) {
    const explanation = itemKind ? INCOMPLETE_WITH_KIND : INCOMPLETE_WITHOUT_KIND;
    const measurement = measurementOf(amounts, 0, 0, closingRate, 'measured', itemKind, 'incomplete_inputs', explanation);
    return evaluatedRow(identity, 'nil', 0, 0, measurement, { incompleteInputs: true, explanation });
  }

  const openingDifference = roundToCents(amounts.openingCarryingAmount - amounts.openingTaxBase);
  const closingDifference = roundToCents(amounts.closingCarryingAmount - amounts.closingTaxBase);
  if (!itemKind) {
    const measurement = measurementOf(amounts, openingDifference, closingDifference, closingRate, 'measured', undefined, 'needs_classification', NEEDS_KIND);
    return evaluatedRow(identity, 'nil', 0, 0, measurement, { needsClassification: true, explanation: NEEDS_KIND });
  }

  const openingRate = !ownRate && priorRate !== undefined ? priorRate : closingRate;
  const opening = measureDeferredPosition(openingDifference, openingRate, itemKind);
  const closing = measureDeferredPosition(closingDifference, closingRate, itemKind);
  const position: DeferredPosition = closing.position !== 'nil' ? closing.position : opening.position;
  const flips = opening.position !== 'nil' && closing.position !== 'nil' && opening.position !== closing.position;
  const openingPosition = flips ? (opening.position as ItemKind) : undefined;
  const explanation = explainMeasurement(
    amounts,
    closingDifference,
    itemKind,
    position,
    closing.balance,
    closingRate,
    openingPosition ? { from: openingPosition, openingBalance: opening.balance } : undefined,
  );
  const measurement = measurementOf(amounts, openingDifference, closingDifference, closingRate, 'measured', itemKind, 'measured', explanation);
  return evaluatedRow(identity, position, opening.balance, closing.balance, measurement, { openingPosition, explanation });
}

// A manual row that also carries carrying amounts or tax bases shows them, measured
// for display only; its balances are the ones entered.
function manualMeasurement(row: Fields, rate: number): DeferredTaxMeasurement | undefined {
  if (!MEASURED_AMOUNT_NAMES.some((name) => isPresent(row[name]))) return undefined;
  const amounts = measuredAmounts(row);
  return measurementOf(
    amounts,
    roundToCents(amounts.openingCarryingAmount - amounts.openingTaxBase),
    roundToCents(amounts.closingCarryingAmount - amounts.closingTaxBase),
    hasOwnRate(row) ? toAmount(row.taxRate) : rate,
    'manual',
    itemKindOf(row),
    'manual',
  );
}

function evaluateManualRow(row: Fields): Pick<EvaluatedScheduleRow, 'position' | 'openingBalance' | 'closingBalance'> {
  const position = row.position === 'asset' || row.position === 'liability' ? row.position : undefined;
  const hasClosing = isPresent(row.closingBalance);
  if (position && hasClosing) {
    const openingBalance = Math.max(0, toAmount(row.openingBalance));
    const closingBalance = Math.max(0, toAmount(row.closingBalance));
    return { position: openingBalance === 0 && closingBalance === 0 ? 'nil' : position, openingBalance, closingBalance };
  }
  if (position) {
    const entered = toAmount(row.openingBalance);
    const openingBalance = Math.abs(entered);
    const closingBalance = Math.abs(entered + toAmount(row.movement));
    return { position: openingBalance === 0 && closingBalance === 0 ? 'nil' : position, openingBalance, closingBalance };
  }
  // Older rows: signed balances, positive an asset and negative a liability.
  const opening = toAmount(row.openingBalance);
  const closing = hasClosing ? toAmount(row.closingBalance) : opening + toAmount(row.movement);
  if (closing > 0) return { position: 'asset', openingBalance: Math.max(0, opening), closingBalance: closing };
  if (closing < 0) return { position: 'liability', openingBalance: Math.max(0, -opening), closingBalance: Math.abs(closing) };
  if (opening > 0) return { position: 'asset', openingBalance: opening, closingBalance: 0 };
  if (opening < 0) return { position: 'liability', openingBalance: Math.abs(opening), closingBalance: 0 };
  return { position: 'nil', openingBalance: 0, closingBalance: 0 };
}

// One schedule row at the workbook's rate (and the prior-year rate for the opening
// balances of measured rows without their own rate).
export function evaluateScheduleRow(row: unknown, rate = 27, priorRate?: number): EvaluatedScheduleRow {
  const record = fieldsOf(row);
  const identity = { id: textOf(record.id), description: textOf(record.description), deferredLinkKey: textOf(record.deferredLinkKey) };
  if (isMeasuredRow(record)) return evaluateMeasuredRow(record, identity, rate, priorRate);
  const balances = evaluateManualRow(record);
  return evaluatedRow(identity, balances.position, balances.openingBalance, balances.closingBalance, manualMeasurement(record, rate));
}

const openingPositionOf = (item: { position: DeferredPosition; openingPosition?: ItemKind }) => item.openingPosition ?? item.position;

export function toDeferredTaxItem(evaluated: EvaluatedScheduleRow): DeferredTaxItem {
  const item: DeferredTaxItem = {
    id: evaluated.id,
    description: evaluated.description,
    position: evaluated.position,
    openingBalance: evaluated.openingBalance,
    closingBalance: evaluated.closingBalance,
    movement:
      signedDeferredBalance(openingPositionOf(evaluated), evaluated.openingBalance) - signedDeferredBalance(evaluated.position, evaluated.closingBalance),
    needsClassification: evaluated.needsClassification,
    incompleteInputs: evaluated.incompleteInputs,
  };
  if (evaluated.openingPosition) item.openingPosition = evaluated.openingPosition;
  if (evaluated.deferredLinkKey !== '') item.deferredLinkKey = evaluated.deferredLinkKey;
  if (evaluated.measurement) item.measurement = evaluated.measurement;
  if (evaluated.explanation !== undefined) item.explanation = evaluated.explanation;
  return item;
}

// Opening balances remeasured at the current rate instead of the prior-year rate,
// for rows without their own rate; positive is a charge.
function rateChangeEffectOf(items: readonly DeferredTaxItem[], rows: readonly Fields[], rate: number, priorRate: number): number {
  let effect = 0;
  items.forEach((item, index) => {
    if (hasOwnRate(rows[index])) return;
    const openingPosition = openingPositionOf(item);
    const opening = signedDeferredBalance(openingPosition, item.openingBalance);
    if (opening === 0) return;
    if (item.measurement?.classificationStatus === 'measured') {
      const remeasured = roundToCents((Math.abs(item.measurement.openingTemporaryDifference) * rate) / 100);
      effect += opening - signedDeferredBalance(openingPosition, remeasured);
    } else {
      effect += opening * (1 - rate / priorRate);
    }
  });
  const rounded = roundToCents(effect);
  return Number.isFinite(rounded) ? rounded : 0;
}

function linkReviewOf(items: readonly DeferredTaxItem[], index: () => TemporaryLinkIndex<Fields>, rate: number): DeferredLinkReview[] {
  const reviews: DeferredLinkReview[] = [];
  // Sums of the stored amounts of each category's rows, worked out once per category.
  const categoryTotals = new Map<string, number>();
  const totalOf = (members: readonly Fields[]) => {
    let total = 0;
    for (const member of members) total += toAmount(member.amount);
    return total;
  };
  for (const item of items) {
    if (!item.deferredLinkKey) continue;
    const group = index().groupOf(item.deferredLinkKey);
    const actualMovement = item.closingBalance - item.openingBalance;
    if (!group.anchor) {
      reviews.push({ dtDescription: item.description, label: item.description, expectedMovement: 0, actualMovement, status: 'unlinked', note: '' });
      continue;
    }
    let total = group.groupKey === '' ? totalOf(group.members) : categoryTotals.get(group.groupKey);
    if (total === undefined) {
      total = totalOf(group.members);
      categoryTotals.set(group.groupKey, total);
    }
    const expected = -total * rate / 100;
    const status = Math.abs(item.movement - expected) <= 1 ? 'matched' : 'review';
    const side = total < 0 ? 'deduction belongs in a deferred tax liability' : 'add-back belongs in a deferred tax asset';
    const note =
      status === 'review' && Math.abs(Math.abs(item.movement) - Math.abs(expected)) <= 1
        ? `Right size, wrong side: the movement is the correct amount but runs the wrong way. A net ${side} — check the DTA/DTL setting on this row.`
        : '';
    reviews.push({ dtDescription: item.description, label: item.description, expectedMovement: Math.abs((total * rate) / 100), actualMovement, status, note });
  }
  return reviews;
}

const OCI_PATTERNS: readonly { pattern: RegExp; label: string }[] = [
  { pattern: /\boci\b/, label: 'other comprehensive income' },
  { pattern: /other comprehensive/, label: 'other comprehensive income' },
  { pattern: /\bfvoci\b/, label: 'fair value through OCI' },
  { pattern: /revaluation/, label: 'a revaluation surplus (IAS 16 / IAS 38)' },
  { pattern: /actuarial|defined benefit remeasure/, label: 'defined-benefit remeasurements (IAS 19)' },
  { pattern: /cash flow hedge|hedge reserve|hedging reserve/, label: 'a cash flow hedge reserve (IFRS 9)' },
];

function ociLabelOf(text: string): string | undefined {
  const lower = text.toLowerCase();
  return OCI_PATTERNS.find(({ pattern }) => pattern.test(lower))?.label;
}

const ociWarning = (description: string, label: string) =>
  'Deferred tax item ' +
  `"${description}"` +
  ` appears to relate to ${label}, which belongs in other comprehensive income. This version of the Taxdesk recognises all deferred tax movements in profit or loss ` +
  'and does not route any portion through OCI. Compute and record the OCI portion of this item outside Tolvar, and review the tax expense, journals and disclosure before sign-off.';

const LEGACY_AMOUNT_NAMES = ['carryingAmount', 'taxBase', 'priorCarryingAmount', 'priorTaxBase', 'openingDeferredTax'] as const;

function ociWarningsOf(schedule: readonly Fields[], legacyItems: readonly Fields[]): string[] {
  const warnings: string[] = [];
  for (const row of schedule) {
    const description = textOf(row.description);
    const label = ociLabelOf(description);
    if (label) warnings.push(ociWarning(description, label));
  }
  for (const item of legacyItems) {
    if (!LEGACY_AMOUNT_NAMES.some((name) => toAmount(item[name]) !== 0)) continue;
    const description = textOf(item.description);
    const label =
      textOf(item.source).toLowerCase() === 'oci' ? 'other comprehensive income (item marked as OCI)' : ociLabelOf(`${description} ${textOf(item.group)}`);
    if (label) warnings.push(ociWarning(description, label));
  }
  return warnings;
}

// `linkKeyOf` classifies the temporary rows for the link review; a compilation hands in
// the one its current tax already used, so each row is classified once.
export function computeDeferredTax(workbook: unknown, currentTax?: CurrentTaxResult, linkKeyOf: (row: unknown) => string = deferredLinkKeyOf): DeferredTaxResult {
  const book = fieldsOf(workbook);
  const current = currentTax ?? computeCurrentTax(workbook, linkKeyOf);
  const rate = toAmount(book.taxRate);
  const priorRate = resolvePriorYearRate(book.priorYearTaxRate, rate).rate;
  const deferredInputs = fieldsOf(book.deferredTax);
  const schedule = rowsOf(deferredInputs.schedule);

  const items = schedule.map((row) => toDeferredTaxItem(evaluateScheduleRow(row, rate, priorRate)));
  const rateChangeEffect = priorRate !== undefined && priorRate > 0 ? rateChangeEffectOf(items, schedule, rate, priorRate) : 0;

  const assessedLoss = fieldsOf(current?.assessedLossDeferredTax);
  const closingAsset = Math.max(0, readFigure(assessedLoss.recognisedDta));
  const openingAsset = Math.max(0, readFigure(assessedLoss.openingRecognisedDta));
  if (closingAsset > 0 || openingAsset > 0) {
    items.push({
      id: ASSESSED_LOSS_ITEM_ID,
      description: ASSESSED_LOSS_ITEM_DESCRIPTION,
      position: 'asset',
      openingBalance: openingAsset,
      closingBalance: closingAsset,
      movement: openingAsset - closingAsset,
      needsClassification: false,
      incompleteInputs: false,
    });
  }

  const totals: DeferredTaxTotals = {
    openingDeferredTax: 0,
    closingDeferredTax: 0,
    plMovement: 0,
    ociMovement: 0,
    totalAsset: 0,
    totalLiability: 0,
    netBalance: 0,
  };
  for (const item of items) {
    totals.openingDeferredTax += signedDeferredBalance(openingPositionOf(item), item.openingBalance);
    totals.closingDeferredTax += signedDeferredBalance(item.position, item.closingBalance);
    totals.plMovement += item.movement;
    if (item.position === 'asset') totals.totalAsset += item.closingBalance;
    else if (item.position === 'liability') totals.totalLiability += item.closingBalance;
  }
  totals.netBalance = totals.totalAsset - totals.totalLiability;

  const temporaryRows = rowsOf(fieldsOf(book.currentTax).temporaryDifferences);
  let index: TemporaryLinkIndex<Fields> | undefined;
  const linkIndex = () => (index ??= indexTemporaryRows(temporaryRows, linkKeyOf));

  const result: DeferredTaxResult = {
    items,
    totals,
    globalRate: rate,
    rateChangeEffect,
    linkReview: linkReviewOf(items, linkIndex, rate),
    ociWarnings: ociWarningsOf(schedule, rowsOf(deferredInputs.items)),
  };
  if (priorRate !== undefined) result.priorGlobalRate = priorRate;
  return result;
}
