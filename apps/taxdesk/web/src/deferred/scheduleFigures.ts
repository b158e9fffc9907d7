// The deferred tax schedule as the screen shows it: each row evaluated at the
// workbook's rate, its position text, the choices of its link select, the consistency
// check against its linked temporary differences, and the totals line.
import { DEFERRED_LINK_CATALOGUE, deferredLinkKeyOf, indexTemporaryRows, type TemporaryLinkIndex } from '../engine/differences.ts';
import { evaluateScheduleRow, openingPositionOf, signedDeferredBalance, type EvaluatedScheduleRow } from '../engine/scheduleRows.ts';
import { figureOf, type AdjustmentRow, type DeferredTaxScheduleRow } from '../engine/workbook.ts';

export const MANUAL_BALANCE_MESSAGE =
  'Manual DTA/DTL opening and closing balances must be zero or positive. Choose the position separately; the entered amount was not changed.';

/** The workbook's rate as a number the evaluation can use (0 when left blank). */
export function workbookRate(taxRate: number | null): number {
  return taxRate ?? 0;
}

export const isMeasuredMode = (row: DeferredTaxScheduleRow) => row.inputMode === 'measured';

export interface RowFigures {
  evaluated: EvaluatedScheduleRow;
  opening: number;
  closing: number;
  position: 'asset' | 'liability' | 'nil';
  balanceMove: number;
  plEffect: number;
}

// The charge to profit or loss is the schedule's own movement: a row whose balance
// changes side (a liability that becomes an asset) moves by both balances. The balance
// move is read on the closing side, so the opening balance counts against it then.
export function rowFigures(row: DeferredTaxScheduleRow, rate: number): RowFigures {
  const evaluated = evaluateScheduleRow(row, rate);
  const openingSide = openingPositionOf(evaluated);
  const changedSide = openingSide !== evaluated.position && openingSide !== 'nil' && evaluated.position !== 'nil';
  const balanceMove = evaluated.closingBalance - (changedSide ? -evaluated.openingBalance : evaluated.openingBalance);
  const plEffect = signedDeferredBalance(openingSide, evaluated.openingBalance) - signedDeferredBalance(evaluated.position, evaluated.closingBalance);
  if (isMeasuredMode(row)) return { evaluated, opening: evaluated.openingBalance, closing: evaluated.closingBalance, position: evaluated.position, balanceMove, plEffect };
  const storedPosition = row.position === 'asset' || row.position === 'liability' ? row.position : undefined;
  return {
    evaluated,
    opening: figureOf(row.openingBalance),
    closing: typeof row.closingBalance === 'number' ? row.closingBalance : evaluated.closingBalance,
    position: storedPosition ?? evaluated.position,
    balanceMove,
    plEffect,
  };
}

export function measuredPositionText(evaluated: EvaluatedScheduleRow): string {
  if (evaluated.incompleteInputs) return 'Incomplete inputs';
  if (evaluated.needsClassification) return 'Needs classification';
  if (evaluated.position === 'liability') return 'DTL (derived)';
  if (evaluated.position === 'asset') return 'DTA (derived)';
  return 'Nil';
}

export interface LinkChoice {
  value: string;
  label: string;
}

/** The link select's groups: categories some temporary row belongs to, then every temporary row by id. */
export function linkChoices(temporary: readonly AdjustmentRow[]): { groups: LinkChoice[]; lines: LinkChoice[] } {
  const counts = new Map<string, number>();
  for (const row of temporary) {
    const key = deferredLinkKeyOf(row);
    if (key !== '') counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const groups = DEFERRED_LINK_CATALOGUE.filter((category) => counts.has(category.key)).map((category) => {
    const n = counts.get(category.key)!;
    return { value: category.key, label: `${category.label} — ${n} ${n === 1 ? 'line' : 'lines'}` };
  });
  const lines = temporary.map((row) => ({ value: row.id, label: (row.description ?? '').trim() || '(untitled difference)' }));
  return { groups, lines };
}

export interface ConsistencyCheck {
  linkedLabel: string;
  members: AdjustmentRow[];
  tempAmount: number;
  expected: number;
  plEffect: number;
  balanceMove: number;
  agrees: boolean;
  hint: string;
}

/** A linked row's P&L effect against −(sum of linked differences) × rate, within one rand. */
export function consistencyCheck(
  row: DeferredTaxScheduleRow,
  temporary: readonly AdjustmentRow[],
  rate: number,
  index: TemporaryLinkIndex<AdjustmentRow> = indexTemporaryRows(temporary),
): ConsistencyCheck {
  const group = index.groupOf(row.deferredLinkKey ?? '');
  const figures = rowFigures(row, rate);
  const tempAmount = group.members.reduce((sum, member) => sum + member.amount, 0);
  const expected = (-tempAmount * rate) / 100;
  const linked = group.members.length > 0;
  const agrees = linked && Math.abs(figures.plEffect - expected) <= 1;
  let hint = '';
  if (!agrees && linked && Math.abs(Math.abs(figures.plEffect) - Math.abs(expected)) <= 1) {
    hint = `Right size, wrong side — check whether this row should be ${tempAmount < 0 ? 'a liability' : 'an asset'}.`;
  }
  let linkedLabel = '(link no longer exists)';
  if (linked) linkedLabel = group.groupKey !== '' && group.groupKey === row.deferredLinkKey ? `${group.groupLabel} (group)` : group.anchor?.description || '(untitled difference)';
  return { linkedLabel, members: group.members, tempAmount, expected, plEffect: figures.plEffect, balanceMove: figures.balanceMove, agrees, hint };
}

export function netBalanceSuffix(totalAsset: number, totalLiability: number, net: number): string {
  const assets = Math.abs(totalAsset) > 0.005;
  const liabilities = Math.abs(totalLiability) > 0.005;
  if (assets && !liabilities) return '(DTA)';
  if (liabilities && !assets) return '(DTL)';
  if (assets || liabilities || Math.abs(net) > 0.005) return '(net)';
  return '';
}
