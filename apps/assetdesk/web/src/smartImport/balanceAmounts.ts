// Amounts in the texts of Smart Import's notes and checks, and the rounding
// tolerance a row's balances are compared within.
import { amountText, formatMoney } from '../model/money.ts';
import type { StagedValues } from './stagedRow.ts';
import { isActiveAsset } from './rowFacts.ts';
import { roundToCents } from '@tolvar/web/money.ts';

/** The larger of R1 and 0.5 % of the cost's size. */
export const balanceTolerance = (cost: number | undefined): number => Math.max(1, 0.005 * Math.abs(cost ?? 0));

export const isAmount = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

/** "R" and two decimals, ungrouped: "R4000.00", "-R300.00". */
export const noteMoney = (value: number): string => `${value < 0 && Math.round(Math.abs(value) * 100) > 0 ? '-' : ''}R${amountText(Math.abs(value))}`;

/** Thousands spaced, decimals only when not ".00": "R4 000", "R4 030.50". */
export const checkMoney = (value: number): string => formatMoney(value).replace(/\.00$/, '');

/** "{n} year" or "{n} years", n as whole or up to two decimals. */
export const yearsText = (years: number): string => `${numberText(years)} year${years === 1 ? '' : 's'}`;

/** A number as whole, or with up to two decimals. */
export const numberText = (value: number): string => String(roundToCents(value));

export { isActiveAsset };

export type BalanceValues = Pick<StagedValues, 'cost' | 'accDepreciationAtTakeOn' | 'carryingAmount' | 'residualValue'>;
