// One row of the deferred tax schedule evaluated under IAS 12: a measured row (carrying
// amount and tax base at the start and end of the year; the position and balances follow
// from the temporary differences) or a manual row (deferred tax balances entered
// directly, or signed balances and movements of older workbooks). Balances are
// magnitudes; a movement is positive for a charge to profit or loss.

import { formatMoney, formatPercentage } from './moneyText.ts';
import { type DeferredTaxScheduleRow, type EnteredAmount, figureOf } from './workbook.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export type DeferredPosition = 'asset' | 'liability' | 'nil';
export type ItemKind = 'asset' | 'liability';
export type ClassificationStatus = 'measured' | 'needs_classification' | 'incomplete_inputs' | 'manual';

export const DEFERRED_TOLERANCE = 0.005;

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

// The size of an amount as money text: "R 1 250,00".
export function formatRandAmount(value: number): string {
  return formatMoney(roundToCents(Math.abs(value)));
}

export function signedDeferredBalance(position: DeferredPosition | undefined, amount: number): number {
  if (position === 'asset') return amount;
  if (position === 'liability') return -amount;
  return 0;
}

// The charge to profit or loss of a row's movement between two balances.
export function plMovementOf(position: DeferredPosition | undefined, openingBalance: number, closingBalance: number): number {
  if (position === 'liability') return closingBalance - openingBalance;
  if (position === 'asset') return openingBalance - closingBalance;
  return 0;
}

const MEASURED_AMOUNT_NAMES = ['openingCarryingAmount', 'openingTaxBase', 'closingCarryingAmount', 'closingTaxBase'] as const;

// Entered: a figure, or blank text (which reads as 0 where a figure is needed).
const isEntered = (amount: EnteredAmount | undefined) => amount !== null && amount !== undefined;
const hasFigure = (amount: EnteredAmount | undefined): amount is number => typeof amount === 'number';

// Rows stored without an input mode are measured when they carry any measured amount,
// even an empty one.
function isMeasuredRow(row: DeferredTaxScheduleRow): boolean {
  if (row.inputMode === 'measured') return true;
  if (row.inputMode === 'manual') return false;
  return MEASURED_AMOUNT_NAMES.some((name) => row[name] !== undefined);
}

// A row with its own rate (not null or absent) is measured at it, not the workbook's.
export const hasOwnRate = (row: DeferredTaxScheduleRow) => isEntered(row.taxRate);

function measuredAmounts(row: DeferredTaxScheduleRow) {
  return {
    openingCarryingAmount: figureOf(row.openingCarryingAmount),
    openingTaxBase: figureOf(row.openingTaxBase),
    closingCarryingAmount: figureOf(row.closingCarryingAmount),
    closingTaxBase: figureOf(row.closingTaxBase),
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
  const atRate = formatPercentage(rate);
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

function evaluateMeasuredRow(row: DeferredTaxScheduleRow, identity: RowIdentity, rate: number, priorRate?: number): EvaluatedScheduleRow {
  const ownRate = hasOwnRate(row);
  const closingRate = ownRate ? figureOf(row.taxRate) : rate;
  const itemKind = row.itemKind;
  const amounts = measuredAmounts(row);

  const incomplete =
    !hasFigure(row.closingCarryingAmount) || !hasFigure(row.closingTaxBase) || hasFigure(row.openingCarryingAmount) !== hasFigure(row.openingTaxBase);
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
function manualMeasurement(row: DeferredTaxScheduleRow, rate: number): DeferredTaxMeasurement | undefined {
  if (!MEASURED_AMOUNT_NAMES.some((name) => isEntered(row[name]))) return undefined;
  const amounts = measuredAmounts(row);
  return measurementOf(
    amounts,
    roundToCents(amounts.openingCarryingAmount - amounts.openingTaxBase),
    roundToCents(amounts.closingCarryingAmount - amounts.closingTaxBase),
    hasOwnRate(row) ? figureOf(row.taxRate) : rate,
    'manual',
    row.itemKind,
    'manual',
  );
}

function evaluateManualRow(row: DeferredTaxScheduleRow): Pick<EvaluatedScheduleRow, 'position' | 'openingBalance' | 'closingBalance'> {
  const position = row.position === 'asset' || row.position === 'liability' ? row.position : undefined;
  const hasClosing = isEntered(row.closingBalance);
  if (position && hasClosing) {
    const openingBalance = Math.max(0, figureOf(row.openingBalance));
    const closingBalance = Math.max(0, figureOf(row.closingBalance));
    return { position: openingBalance === 0 && closingBalance === 0 ? 'nil' : position, openingBalance, closingBalance };
  }
  if (position) {
    const entered = figureOf(row.openingBalance);
    const openingBalance = Math.abs(entered);
    const closingBalance = Math.abs(entered + figureOf(row.movement));
    return { position: openingBalance === 0 && closingBalance === 0 ? 'nil' : position, openingBalance, closingBalance };
  }
  // Older rows: signed balances, positive an asset and negative a liability.
  const opening = figureOf(row.openingBalance);
  const closing = hasClosing ? figureOf(row.closingBalance) : opening + figureOf(row.movement);
  if (closing > 0) return { position: 'asset', openingBalance: Math.max(0, opening), closingBalance: closing };
  if (closing < 0) return { position: 'liability', openingBalance: Math.max(0, -opening), closingBalance: Math.abs(closing) };
  if (opening > 0) return { position: 'asset', openingBalance: opening, closingBalance: 0 };
  if (opening < 0) return { position: 'liability', openingBalance: Math.abs(opening), closingBalance: 0 };
  return { position: 'nil', openingBalance: 0, closingBalance: 0 };
}

// One schedule row at the workbook's rate (and the prior-year rate for the opening
// balances of measured rows without their own rate).
export function evaluateScheduleRow(row: DeferredTaxScheduleRow, rate = 27, priorRate?: number): EvaluatedScheduleRow {
  const identity = { id: row.id, description: row.description ?? '', deferredLinkKey: row.deferredLinkKey ?? '' };
  if (isMeasuredRow(row)) return evaluateMeasuredRow(row, identity, rate, priorRate);
  const balances = evaluateManualRow(row);
  return evaluatedRow(identity, balances.position, balances.openingBalance, balances.closingBalance, manualMeasurement(row, rate));
}

export const openingPositionOf = (item: { position: DeferredPosition; openingPosition?: ItemKind }) => item.openingPosition ?? item.position;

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
