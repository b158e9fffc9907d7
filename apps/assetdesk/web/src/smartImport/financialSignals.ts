// Per-row checks of a sheet's balances: signs, zero costs, missing purchase dates,
// balances above cost and balances that do not reconcile. They only describe;
// the review items decide what the user is asked.
import { balanceTolerance, checkMoney, isActiveAsset, isAmount } from './balanceAmounts.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export type FinancialSignalType =
  | 'negative_accdep_sign_convention' | 'mixed_sign_accdep' | 'negative_accdep_row' | 'zero_cost' | 'missing_purchase_date'
  | 'accdep_exceeds_cost' | 'residual_exceeds_cost' | 'nbv_exceeds_cost' | 'nbv_below_residual' | 'cost_accdep_nbv_mismatch';

export interface FinancialSignal {
  type: FinancialSignalType;
  severity: 'high' | 'medium' | 'info';
  /** Absent for a signal about the whole sheet. */
  rowId?: string;
  sheetName: string;
  message: string;
  difference?: number;
  actualValue?: number;
  expectedValue?: number;
  blocking: false;
  reviewRequired: boolean;
  assumption?: string;
}

export type AccDepSign = 'none' | 'positive' | 'all_negative' | 'mixed';

const DISPOSAL_WORDS = ['written off', 'write off', 'w/off', 'w-off', 'sold', 'disposal', 'disposed', 'scrapped', 'scrap', 'verkoop', 'afgeskryf', 'vervreem', 'geskrap'];
const DISPOSAL_PATTERN = new RegExp(`(?:^|[^a-z])(?:${DISPOSAL_WORDS.map((word) => word.replace(/[/-]/g, '\\$&')).join('|')})(?:[^a-z]|$)`);

/** The row's description, review reason or warnings speak of a disposal, write-off or sale. */
export function labelledAsDisposed(row: StagedRow): boolean {
  const text = [row.assetDescription, row.values.description, row.reviewReason, ...row.mappingWarnings].filter(Boolean).join(' ').toLowerCase();
  return DISPOSAL_PATTERN.test(text);
}

/** Cost, accumulated depreciation and carrying amount all nil or absent. */
export function isZeroValue(row: StagedRow): boolean {
  return [row.values.cost, row.values.accDepreciationAtTakeOn, row.values.carryingAmount].every((amount) => !isAmount(amount) || amount === 0);
}

export function accDepSign(amounts: readonly number[]): AccDepSign {
  const nonZero = amounts.filter((amount) => amount !== 0);
  if (nonZero.length === 0) return 'none';
  if (nonZero.every((amount) => amount < 0)) return 'all_negative';
  return nonZero.every((amount) => amount > 0) ? 'positive' : 'mixed';
}

export const NEGATIVE_ACCDEP_ASSUMPTION = 'Accumulated depreciation was shown as negative and has been read as positive.';

/**
 * The signals of one sheet's rows: active asset rows with a class that are not in
 * an unsettled disposal pair (pairs marked not a disposal are settled), not
 * labelled as disposed, without strong disposal evidence and not zero-value.
 */
export function financialSignals(
  rows: readonly StagedRow[],
  mapping: SheetMapping,
  options: { settledPairIds?: ReadonlySet<string> } = {},
): FinancialSignal[] {
  const settled = options.settledPairIds ?? new Set<string>();
  const checked = rows.filter((row) => isActiveAsset(row) && row.detectedClass !== null
    && (row.possibleDisposalPairId === undefined || settled.has(row.possibleDisposalPairId))
    && !labelledAsDisposed(row) && row.disposalEvidence?.band !== 'high' && !isZeroValue(row));
  const sheetName = mapping.sheetName;
  const signal = (type: FinancialSignalType, severity: FinancialSignal['severity'], message: string, rowId?: string): FinancialSignal => ({
    type, severity, ...(rowId === undefined ? {} : { rowId }), sheetName, message, blocking: false, reviewRequired: severity !== 'info',
  });
  const mapped = mapping.columns;
  const signals: FinancialSignal[] = [];
  const sign = accDepSign(checked.map((row) => row.values.accDepreciationAtTakeOn).filter(isAmount));
  if (sign === 'all_negative' && mapped.accumulatedDepreciation !== undefined) {
    signals.push({
      ...signal('negative_accdep_sign_convention', 'info',
        'Accumulated depreciation appears as negative amounts in this register. We have read them as positive amounts. Nothing was changed in your file.'),
      assumption: NEGATIVE_ACCDEP_ASSUMPTION,
    });
  } else if (sign === 'mixed') {
    signals.push(signal('mixed_sign_accdep', 'medium',
      'Accumulated depreciation has a mix of positive and negative values in this register. We have not changed any signs — please review.'));
  }
  for (const row of checked) {
    const { cost, residualValue: residual, carryingAmount: carrying } = row.values;
    let accumulated = row.values.accDepreciationAtTakeOn;
    if (isAmount(accumulated) && accumulated < 0) {
      if (sign === 'mixed') {
        signals.push(signal('negative_accdep_row', 'high', 'This asset shows negative accumulated depreciation, which is unusual. Please review.', row.id));
        continue;
      }
      if (sign === 'all_negative') accumulated = -accumulated;
    }
    const tolerance = balanceTolerance(isAmount(cost) ? cost : undefined);
    if (cost === 0) {
      signals.push(signal('zero_cost', 'medium',
        'This asset has a zero cost. It will import with no depreciable value. Confirm this is intended, for example a donated or fully written-off asset.', row.id));
    }
    if (!row.values.purchaseDate) {
      const writtenOff = (isAmount(cost) && isAmount(accumulated) && Math.abs(cost - accumulated) <= tolerance)
        || (isAmount(carrying) && (Math.abs(carrying) <= tolerance || (isAmount(residual) && Math.abs(carrying - residual) <= tolerance)));
      signals.push(writtenOff
        ? signal('missing_purchase_date', 'info', 'No purchase date found. This asset appears fully depreciated, so a missing date is acceptable for take-on.', row.id)
        : signal('missing_purchase_date', 'medium', 'No purchase date found for this asset. A purchase date is required to calculate depreciation.', row.id));
    }
    if (!isAmount(cost)) continue;
    if (mapped.accumulatedDepreciation !== undefined && isAmount(accumulated) && accumulated - cost > tolerance) {
      signals.push(signal('accdep_exceeds_cost', 'high', 'Accumulated depreciation exceeds cost. Depreciation should normally stop at cost less residual.', row.id));
    }
    if (mapped.residualValue !== undefined && isAmount(residual) && residual > cost) {
      signals.push(signal('residual_exceeds_cost', 'high', 'Residual value is higher than cost. Please check the residual value or cost mapping.', row.id));
    }
    if (mapped.carryingAmount !== undefined && isAmount(carrying) && carrying > cost) {
      signals.push(signal('nbv_exceeds_cost', 'high', 'The book value is higher than cost. This can happen with revaluations, but please confirm.', row.id));
    }
    if (mapped.residualValue !== undefined && mapped.carryingAmount !== undefined && isAmount(residual) && isAmount(carrying) && residual > carrying) {
      signals.push(signal('nbv_below_residual', 'medium', 'The book value is below the residual value. Depreciation may have gone past the residual floor.', row.id));
    }
    if (mapped.accumulatedDepreciation !== undefined && mapped.carryingAmount !== undefined && isAmount(accumulated) && isAmount(carrying)) {
      const expected = roundToCents(cost - accumulated);
      const difference = Math.abs(roundToCents(expected - carrying));
      if (difference > tolerance) {
        signals.push({
          ...signal('cost_accdep_nbv_mismatch', 'high',
            `Cost minus accumulated depreciation (${checkMoney(expected)}) does not equal the book value shown (${checkMoney(carrying)}). Difference: ${checkMoney(difference)}. Please check which figures are correct.`,
            row.id),
          difference, actualValue: carrying, expectedValue: expected,
        });
      }
    }
  }
  return signals;
}
