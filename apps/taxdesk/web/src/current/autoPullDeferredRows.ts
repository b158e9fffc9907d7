// Deferred tax schedule rows created from temporary differences: when a row of a
// category with an automatic deferred tax row gets an amount (or is added by hand), the
// category's measured row is added to the schedule; the rows of a previous/current-year
// pair keep their carrying amounts in step with the differences.
import { newId, toAmount } from '../engine/amounts.ts';
import { deferredLinkKeyOf, linkedTemporaryGroup } from '../engine/differences.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';

export interface AutoDeferredGroup {
  key: string;
  description: string;
  itemKind: 'asset' | 'liability';
  pair: boolean;
}

export const AUTO_DEFERRED_GROUPS: readonly AutoDeferredGroup[] = [
  { key: 'fixed_assets', description: 'Property, plant and equipment', itemKind: 'asset', pair: false },
  { key: 'prepaid_expenses', description: 'Prepaid expenses', itemKind: 'asset', pair: false },
  { key: 'donations_carried_forward', description: 'Donations carried forward', itemKind: 'asset', pair: false },
  { key: 'capital_development', description: 'Capital development', itemKind: 'asset', pair: false },
  { key: 'leases', description: 'Leases (IFRS 16)', itemKind: 'liability', pair: false },
  { key: 'provisions', description: 'Provisions and accruals', itemKind: 'liability', pair: false },
  { key: 'income_in_advance', description: 'Income received in advance', itemKind: 'liability', pair: false },
  { key: 'impairments', description: 'Impairment of assets', itemKind: 'asset', pair: false },
  { key: 'fair_value', description: 'Fair value adjustments', itemKind: 'asset', pair: false },
  { key: 'biological_assets', description: 'Biological assets and produce', itemKind: 'asset', pair: false },
  { key: 'leave_pay', description: 'Provision for leave pay', itemKind: 'liability', pair: true },
  { key: 'consumable_stores', description: 'Consumable stores on hand', itemKind: 'asset', pair: true },
  { key: 'doubtful_debts', description: 'Doubtful debts allowance (section 11(j))', itemKind: 'asset', pair: true },
  { key: 'future_expenditure', description: 'Section 24C future expenditure allowance', itemKind: 'asset', pair: true },
];

const PAIR_FIELDS = ['openingCarryingAmount', 'openingTaxBase', 'closingCarryingAmount', 'closingTaxBase'] as const;
type PairFields = Partial<Record<(typeof PAIR_FIELDS)[number], number>>;

const qualifies = (row: AdjustmentRow, key: string) => deferredLinkKeyOf(row) === key && (row.isCustom === true || Math.abs(toAmount(row.amount)) > 0.005);

function labelOf(row: AdjustmentRow): string {
  const option = typeof row.optionLabel === 'string' ? row.optionLabel : '';
  return (option !== '' ? option : typeof row.description === 'string' ? row.description : '').toLowerCase();
}

/** The carrying amounts of a pair category: previous-year lines open it, current-year lines close it. */
export function pairFieldsOf(rows: readonly AdjustmentRow[], key: string): PairFields {
  let previous = 0;
  let current = 0;
  for (const row of rows) {
    if (deferredLinkKeyOf(row) !== key) continue;
    const label = labelOf(row);
    if (label.includes('previous year')) previous += Math.abs(toAmount(row.amount));
    else if (label.includes('current year')) current += Math.abs(toAmount(row.amount));
  }
  const fields: PairFields = {};
  if (previous > 0.005) Object.assign(fields, { openingCarryingAmount: previous, openingTaxBase: 0 });
  if (current > 0.005) Object.assign(fields, { closingCarryingAmount: current, closingTaxBase: 0 });
  return fields;
}

function covers(row: DeferredTaxScheduleRow, key: string, next: readonly AdjustmentRow[]): boolean {
  if (row.deferredLinkKey === key) return true;
  if (deferredLinkKeyOf({ description: row.description }) === key) return true;
  return typeof row.deferredLinkKey === 'string' && row.deferredLinkKey !== '' && linkedTemporaryGroup(row.deferredLinkKey, next).groupKey === key;
}

/** The schedule with the automatic rows the new temporary rows call for, or undefined when nothing changes. */
export function autoPullDeferredRows(
  previous: readonly AdjustmentRow[],
  next: readonly AdjustmentRow[],
  schedule: readonly DeferredTaxScheduleRow[],
): DeferredTaxScheduleRow[] | undefined {
  const result = [...schedule];
  let changed = false;
  const previousById = new Map(previous.filter((row) => typeof row.id === 'string').map((row) => [row.id!, row]));
  for (const group of AUTO_DEFERRED_GROUPS) {
    const pulledAt = result.findIndex((row) => row.autoPulled === true && row.deferredLinkKey === group.key);
    if (pulledAt >= 0) {
      if (group.pair) {
        const row = result[pulledAt]!;
        const fields = pairFieldsOf(next, group.key);
        if (PAIR_FIELDS.some((name) => row[name] !== fields[name])) {
          const updated: DeferredTaxScheduleRow = { ...row };
          for (const name of PAIR_FIELDS) delete updated[name];
          result[pulledAt] = { ...updated, ...fields };
          changed = true;
        }
      }
      continue;
    }
    const arrived = next.some((row) => {
      if (!qualifies(row, group.key)) return false;
      const before = typeof row.id === 'string' ? previousById.get(row.id) : undefined;
      return before === undefined || !qualifies(before, group.key);
    });
    if (!arrived || result.some((row) => covers(row, group.key, next))) continue;
    result.push({
      id: newId(),
      description: group.description,
      deferredLinkKey: group.key,
      inputMode: 'measured',
      itemKind: group.itemKind,
      openingBalance: 0,
      autoPulled: true,
      ...(group.pair ? pairFieldsOf(next, group.key) : {}),
    });
    changed = true;
  }
  return changed ? result : undefined;
}
