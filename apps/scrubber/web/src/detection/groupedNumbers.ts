// Numbers as people write them: an ID as "920105 5123 082", a VAT number as
// "4123-456-789", a tax reference as "9123/456/78/9", an account as "62 1234 5678".
// Only forms with a separator between digits are found here; a number written as one
// run of digits is left to the plain number rules, which this never changes.
import type { Candidate } from './candidate.ts';
import { ACCOUNT_LABEL, BANK_NAME, ID_LABEL, TAX_LABEL, VAT_LABEL } from './labels.ts';
import { checkSaId } from './saId.ts';

// Digit groups joined by one space, hyphen or slash (a run of 2 to 13 digits in all is
// checked by length below); never part of a longer number.
const GROUPED = /(?<![\d\/\-.,])\d{1,6}(?:[ \u00a0\-\/]\d{1,6}){1,5}(?![\d\/\-]|[.,]\d)/g;
// "1 234 567" is an amount written with thousands spaces, not an account number.
const THOUSANDS = /^\d{1,3}(?:[ \u00a0]\d{3})+$/;
const DATE_LIKE = /^\d{1,4}[\/\-]\d{1,2}[\/\-]\d{1,4}$/;

// Phones in the groupings the plain phone rule misses: "(011) 555-0123", "082 5550123",
// "082-5550123".
const BRACKETED_PHONE = /\(0\d{2}\)[\s\-.]?\d{3}[\s\-.]?\d{4}(?!\d)/g;
const MOBILE = /(?<![\d\/\-])0[678]\d(?:[\s\-.]\d{7}|\d{3}[\s\-.]\d{4})(?![\d\/\-])/g;

export function groupedPhoneCandidates(text: string, out: Candidate[]): void {
  for (const pattern of [BRACKETED_PHONE, MOBILE]) {
    for (const match of text.matchAll(pattern)) {
      const start = match.index!;
      out.push({ rawValue: match[0], entityType: 'Phone', confidence: 'high', reason: 'SA phone format', start, end: start + match[0].length });
    }
  }
}

export function groupedNumberCandidates(text: string, contextText: string, out: Candidate[]): void {
  for (const match of text.matchAll(GROUPED)) {
    const raw = match[0];
    if (DATE_LIKE.test(raw)) continue;
    const digits = raw.replace(/\D/g, '');
    const start = match.index!;
    const end = start + raw.length;
    const prefix = text.slice(0, start);
    const labelled = (label: RegExp) => label.test(prefix) || label.test(contextText);
    const add = (candidate: Omit<Candidate, 'rawValue' | 'start' | 'end'>) => out.push({ ...candidate, rawValue: raw, start, end });
    if (digits.length === 13 && !raw.includes('/')) {
      const check = checkSaId(digits);
      const hasLabel = labelled(ID_LABEL);
      if (check === 'valid') add({ entityType: 'IDNumber', confidence: hasLabel ? 'high' : 'medium', reason: 'SA ID number' });
      else if (hasLabel) add({ entityType: 'IDNumber', confidence: check === 'date-plausible' ? 'medium' : 'low', reason: 'SA ID number' });
    }
    if (digits.length === 10 && digits.startsWith('4') && labelled(VAT_LABEL)) {
      add({ entityType: 'VATNumber', confidence: 'high', reason: 'VAT number with context' });
    }
    if ((digits.length === 9 || digits.length === 10) && labelled(TAX_LABEL)) {
      add({ entityType: 'TaxNumber', confidence: 'high', reason: 'tax reference with context' });
    }
    if (digits.length >= 7 && digits.length <= 13 && !raw.includes('/') && !THOUSANDS.test(raw)) {
      const around = `${prefix} ||| ${contextText}`;
      if (ACCOUNT_LABEL.test(around)) add({ entityType: 'BankAccount', confidence: 'high', reason: 'bank account with context' });
      else if (BANK_NAME.test(around)) add({ entityType: 'BankAccount', confidence: 'medium', reason: 'bank account with context' });
    }
  }
}
