// How an imported return is shown: its boxes in four groups (also the order of every
// box list), the total boxes that stand out, and the wording of blank and zero values.
import type { Vat201BoxValue, Vat201Values } from '../store/records.ts';
import { VAT201_BOX_FIELDS, type Vat201BoxCode } from '../vat201/boxes.ts';
import { BLANK_MARK, formatAmount } from '../lib/format.ts';

export interface Vat201BoxGroup {
  id: 'output' | 'input' | 'net' | 'diesel';
  title: string;
  boxes: readonly Vat201BoxCode[];
}

export const VAT201_BOX_GROUPS: readonly Vat201BoxGroup[] = [
  { id: 'output', title: 'Output tax and supplies', boxes: ['1', '1A', '2', '2A', '3', '4', '4A', '5', '6', '7', '8', '9', '10', '11', '12', '13'] },
  { id: 'input', title: 'Input tax', boxes: ['14', '14A', '15', '15A', '16', '17', '18', '19'] },
  { id: 'net', title: 'Net VAT', boxes: ['20'] },
  { id: 'diesel', title: 'Diesel / final total', boxes: ['21', '22', '23', '24', '25', '38'] },
];

export const VAT201_BOX_ORDER: readonly Vat201BoxCode[] = VAT201_BOX_GROUPS.flatMap((group) => group.boxes);

export const VAT201_TOTAL_BOXES: readonly Vat201BoxCode[] = ['13', '19', '20', '38'];

const LITRE_BOXES: ReadonlySet<string> = new Set(['21', '22', '23', '24']);

/** The number in the box's field; a text, NaN or anything else is null. */
export function vat201BoxValue(values: Partial<Vat201Values> | null | undefined, code: Vat201BoxCode): number | null {
  const value = values?.[VAT201_BOX_FIELDS[code]];
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export function vat201ValueSourceLabel(value: Vat201BoxValue | undefined, manuallyEdited = false): string {
  if (manuallyEdited) return 'Manually adjusted';
  if (value === null || value === undefined) return 'Blank on VAT201';
  if (value === 0) return 'Calculated/imported zero';
  return 'Imported value';
}

export function formatVat201Amount(value: number | null, locale?: string): string {
  return formatAmount(value, locale);
}

export function vat201UploadLabel(hasVat201: boolean): string {
  return hasVat201 ? 'Replace VAT201' : 'Upload VAT201';
}

/** A value as an override shows it: "Blank", a text as it is, litres or rand. */
export function formatOverrideValue(value: Vat201BoxValue | undefined, code: string | null, locale?: string): string {
  if (value === null || value === undefined || value === '') return 'Blank';
  if (typeof value === 'string') return value;
  const amount = formatAmount(value, locale);
  if (amount === BLANK_MARK) return 'Blank';
  return code !== null && LITRE_BOXES.has(code) ? `${amount} litres` : `R ${amount}`;
}

export function boxCodeOfField(field: string): Vat201BoxCode | null {
  return VAT201_BOX_ORDER.find((code) => VAT201_BOX_FIELDS[code] === field) ?? null;
}
