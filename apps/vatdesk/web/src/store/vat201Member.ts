// A VAT201 member looked up by its stored name (an override's or a warning's field): a
// box or a header text as kept, or undefined for a name the values do not hold.
import type { Vat201BoxValue, Vat201Values } from './records.ts';

export function vat201Member(values: Partial<Vat201Values> | null | undefined, field: string): Vat201BoxValue | undefined {
  const members: Partial<Record<string, Vat201BoxValue>> | null | undefined = values;
  return members?.[field];
}
