// A change in accounting estimate (IAS 8): a new remaining life and residual from an
// effective date within the current financial year, applied prospectively from the
// carrying amount at that date; and the reversal of depreciation complete at take-on.
import { changeTimestamp, depreciationStartDate, hasPendingAvailability, type Asset, type ChangeEntry } from '../model/asset.ts';
import { classDefinition, depreciates, FARMING_EQUIPMENT } from '../model/assetClasses.ts';
import { financialYearWindow } from '../model/calendar.ts';
import { amountText } from '../model/money.ts';
import { carryingAmountAtDate } from './bookDepreciation.ts';
import { parseDate } from './fiscalYear.ts';

export interface EstimateChangeRequest {
  newUsefulLifeRemaining: unknown;
  newResidualValue?: number | null;
  reason: string;
  effectiveDate?: string | null;
}

export type RuleAnswer = [ok: boolean, message: string];

export const STRAIGHT_LINE_LABEL = 'Straight-line';
const RESIDUAL_REQUIRED_CLASSES = ['Machinery', 'Motor vehicles', FARMING_EQUIPMENT];

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

function residualRuleMessage(className: string, residual: number): string | undefined {
  if (!classDefinition(className)) return `Unknown asset class: ${className}`;
  if (residual < 0) return 'Residual value cannot be negative.';
  if (RESIDUAL_REQUIRED_CLASSES.includes(className) && residual <= 0) {
    return `${className} requires a residual value greater than R0.00.`;
  }
  return undefined;
}

/** Records the change on the asset with that code (the list's entry is replaced) and
 * answers [true, the confirmation], or [false, the first broken rule] changing nothing. */
export function applyEstimateChange(
  assets: Asset[],
  code: string,
  fyEndMonth: number,
  request: EstimateChangeRequest,
  now: Date = new Date(),
): RuleAnswer {
  const reason = (request.reason ?? '').trim();
  if (reason === '') return [false, 'A reason for the change in accounting estimate is required.'];
  const index = assets.findIndex((a) => String(a.code).toLowerCase() === String(code).toLowerCase());
  if (index < 0) return [false, `No asset found with code ${code}.`];
  const asset = assets[index]!;
  if (!depreciates(asset.assetClass)) return [false, `${asset.assetClass} does not depreciate; there is no estimate to change.`];
  if (asset.disposed) return [false, 'Cannot change estimate on a disposed asset.'];
  if (hasPendingAvailability(asset, now)) return [false, 'Cannot change estimate on a work-in-progress asset.'];

  const today = now.toISOString().slice(0, 10);
  const effective = request.effectiveDate || today;
  if (!parseDate(effective)) return [false, 'Effective date must be in YYYY-MM-DD format.'];
  const window = financialYearWindow(fyEndMonth, today);
  if (effective < window.fyStart || effective > window.fyEnd) return [false, 'Effective date must be within the current financial year'];
  const start = depreciationStartDate(asset);
  if (start && effective < start) {
    return [false, `Effective date (${effective}) cannot be before the asset's depreciation start date (${start}).`];
  }
  const life = request.newUsefulLifeRemaining;
  if (typeof life !== 'number' || !Number.isInteger(life) || life <= 0) {
    return [false, 'Remaining useful life must be a positive whole number of years.'];
  }
  const carrying = carryingAmountAtDate(asset, effective, fyEndMonth, 'Monthly');
  let residual: number;
  if (typeof request.newResidualValue === 'number') {
    residual = request.newResidualValue;
    const broken = residualRuleMessage(asset.assetClass, residual);
    if (broken) return [false, broken];
  } else {
    residual = asset.estimateChangeResidualValue ?? asset.residualValue ?? 0;
  }
  if (residual >= carrying) {
    return [false, `Residual value (R${amountText(residual)}) cannot equal or exceed cost (R${amountText(carrying)}).`];
  }

  const entry: ChangeEntry = {
    timestamp: changeTimestamp(now),
    field: 'estimate_change',
    oldValue: { usefulLifeRemaining: null, residualValue: asset.residualValue ?? null, method: STRAIGHT_LINE_LABEL },
    newValue: {
      effectiveDate: effective,
      carryingAmount: carrying,
      usefulLifeRemaining: life,
      residualValue: residual,
      method: STRAIGHT_LINE_LABEL,
    },
    reason,
  };
  assets[index] = {
    ...asset,
    estimateChangeDate: effective,
    estimateChangeCarryingAmount: carrying,
    estimateChangeResidualValue: residual,
    estimateChangeUsefulLifeRemaining: life,
    estimateChangeMethod: STRAIGHT_LINE_LABEL,
    changeHistory: [...(asset.changeHistory ?? []), entry],
  };
  return [
    true,
    `Change in accounting estimate recorded: carrying amount of R${amountText(carrying)} at ${effective} will now depreciate to R${amountText(residual)} over ${plural(life, 'remaining year')}.`,
  ];
}

export const DEPRECIATION_COMPLETE_REVERSAL_REASON_REQUIRED =
  'A reason for reversing depreciation-complete status is required.';

/** The asset without the depreciation-complete flag, with its change entry. */
export function reverseDepreciationComplete(asset: Asset, reason: string, now: Date = new Date()): Asset {
  const trimmed = reason.trim();
  if (trimmed === '') throw new Error(DEPRECIATION_COMPLETE_REVERSAL_REASON_REQUIRED);
  const { depreciationCompleteAtTakeOn: _flag, ...rest } = asset;
  const entry: ChangeEntry = {
    timestamp: changeTimestamp(now),
    field: 'depreciationCompleteAtTakeOn',
    oldValue: true,
    newValue: null,
    reason: trimmed,
  };
  return { ...rest, changeHistory: [...(asset.changeHistory ?? []), entry] };
}

export const NO_USEFUL_LIFE_FOR_ESTIMATE =
  'This asset has no useful life. Enter a useful life to record this estimate change — Tolvar does not substitute one.';
