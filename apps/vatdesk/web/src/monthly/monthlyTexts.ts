// Option lists and sentences of the monthly working paper.
import type { ReconItem } from '../store/records.ts';
import { formatRand } from '../lib/format.ts';

export const RECON_ITEM_AREAS: ReadonlyArray<{ value: ReconItem['area']; label: string }> = [
  { value: 'output', label: 'Output VAT' },
  { value: 'input', label: 'Input VAT' },
  { value: 'diesel', label: 'Diesel' },
  { value: 'other', label: 'Other / net VAT' },
];

export const RECON_ITEM_TYPES: ReadonlyArray<{ value: ReconItem['type']; label: string }> = [
  { value: 'timing', label: 'Timing' },
  { value: 'classification', label: 'Classification' },
  { value: 'error', label: 'Error / correction' },
  { value: 'other', label: 'Other' },
];

export function reconItemEffectText(item: Pick<ReconItem, 'area' | 'amount'>): string {
  const amount = formatRand(item.amount);
  if (item.amount === 0) return 'This item currently has no numerical effect because its amount is zero.';
  if (item.area === 'input') {
    return `Input component: ${amount} is added to the input component difference. Net comparison: the same signed amount is subtracted from the net difference.`;
  }
  if (item.area === 'output') {
    return `Output component: ${amount} is subtracted from the output component difference. The same signed amount is subtracted from the net difference.`;
  }
  return `Net comparison: ${amount} is subtracted from the net difference. It does not alter the output or input component comparison.`;
}

/** "output_reversal" → "Output Reversal". */
export const titleWords = (text: string) =>
  text
    .split('_')
    .map((word) => (word === '' ? word : word[0]!.toUpperCase() + word.slice(1)))
    .join(' ');
