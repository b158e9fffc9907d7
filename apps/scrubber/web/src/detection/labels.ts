// Labels: the words before a value, in the cell to its left or in its column's header,
// that say what kind of value it is; and the keyword tests the number rules ask of
// the text before a match or of the neighbouring cells.
import type { EntityType } from '../vault/entityTypes.ts';

/**
 * A heading that says only "name": what stands under it is a person's name when it has
 * at least two words ("Office" or "Switchboard" in a contact list is no one).
 */
export const GENERIC_NAME_LABEL = /^(?:name|names|full name|name and surname|name & surname|naam|naam en van)$/i;

/** Whether `value` may be a person's name under the label `label` (a generic one asks for two words). */
export function fitsNameLabel(label: string, value: string): boolean {
  return !GENERIC_NAME_LABEL.test(label.trim().replace(/[:\-–]\s*$/, '').trim()) || value.trim().split(/\s+/).length >= 2;
}

// First match wins: "director of …" is a company before any other "director …" label
// is a person.
const LABELS: ReadonlyArray<[RegExp, EntityType]> = [
  [/^client\b/i, 'Client'],
  [/^(customer|debtor)\b/i, 'Customer'],
  [/^(supplier|creditor|vendor)\b/i, 'Supplier'],
  [/^(related party|holding company|subsidiary|intercompany|loan from|loan to|director of|group company)\b/i, 'Company'],
  [/^director\b/i, 'Director'],
  [/^(employee|payroll|staff member)\b/i, 'Employee'],
  [
    /^(contact person|contact|prepared by|reviewed by|compiled by|manager|partner|shareholder|trustee|member|owner|beneficiary)\b/i,
    'Person',
  ],
  // A bare "Name" heading (a contact list, a table's first column) holds people; a
  // company written there carries its suffix and is found as a company too.
  [GENERIC_NAME_LABEL, 'Person'],
  [/^(physical address|postal address|street address|registered address|address|posbus)\b/i, 'Address'],
  [/^(bank|bank name)$/i, 'BankAccount'],
  [/^(?:(?:id|identity)\s*(?:no\.?|number|nr)|identity|identiteitsnommer|id\/passport(?:\s*(?:no\.?|number))?)$/i, 'IDNumber'],
];

const MAX_LABEL_LENGTH = 40;

/** The type a label text announces, or null when the text is no label. */
export function labelType(text: string): EntityType | null {
  const label = text.trim().replace(/[:\-–]\s*$/, '').trim();
  if (label === '' || label.length > MAX_LABEL_LENGTH) return null;
  for (const [pattern, type] of LABELS) if (pattern.test(label)) return type;
  return null;
}

export const PHONE_LABEL = /\b(tel|telephone|phone|cell|cellphone|mobile|fax|faks|contact number|selfoon)\b/i;
export const VAT_LABEL = /\bvat\s*(no|no\.|number|nr|reg|registration)?\b|\bbtw\b/i;
export const TAX_LABEL = /\b(income\s*tax|tax\s*(no|no\.|number|nr|ref|reference)|sars\s*(tax)?\s*(no|number|ref)?|belasting)\b/i;
export const ID_LABEL = /\b(id|identity|identiteits?)\s*(no|no\.|number|nr)?\b/i;
export const BANK_NAME = /\b(absa|fnb|first national bank|standard bank|nedbank|capitec|investec|african bank|tymebank|bidvest bank)\b/i;
export const ACCOUNT_LABEL = /\b(acc(?:ount)?\s*(?:no|no\.|number|nr)?|rekening(?:nommer)?|current account|cheque account|savings account|iban)\b/i;
