// A period's reconciling items: their total and what each still lacks.
import type { ReconItem } from '../store/records.ts';
import { amountOrZero, isFiniteAmount, textOf } from './amounts.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export function sumReconItems(items: readonly ReconItem[]): number {
  let total = 0;
  for (const item of items) total += amountOrZero(item?.amount);
  return roundToCents(total);
}

export function validateReconItem(item: ReconItem): string[] {
  const messages: string[] = [];
  if (textOf(item?.description).trim() === '') messages.push('Every reconciling item needs a clear description.');
  if (!isFiniteAmount(item?.amount) || item.amount === 0) messages.push('Every reconciling item needs a non-zero signed amount.');
  if (textOf(item?.actionBy).trim() === '') messages.push('Every reconciling item needs a preparer or action owner.');
  return messages;
}
