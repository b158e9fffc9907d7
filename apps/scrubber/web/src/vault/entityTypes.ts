// The entity types a value can have, and how a value is normalised into the key that
// identifies it: organisation names share one key class, as do person names, so the
// same name seen under two such types is one value.

export const ENTITY_TYPES = [
  'Client',
  'Company',
  'Person',
  'Employee',
  'Director',
  'Supplier',
  'Customer',
  'BankAccount',
  'Email',
  'Phone',
  'Address',
  'VATNumber',
  'TaxNumber',
  'IDNumber',
  'CompanyReg',
  'PassportNumber',
  'VehicleIdentifier',
  'MedicalInfo',
  'Sensitive',
] as const;

export type EntityType = (typeof ENTITY_TYPES)[number];

const ORGANISATIONS: ReadonlySet<string> = new Set(['Client', 'Company', 'Supplier', 'Customer']);
const PEOPLE: ReadonlySet<string> = new Set(['Person', 'Employee', 'Director']);

export function keyClass(type: EntityType): string {
  if (ORGANISATIONS.has(type)) return 'org';
  if (PEOPLE.has(type)) return 'person';
  return type.toLowerCase();
}

const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();
const dropTrailingPunctuation = (text: string) => text.replace(/[.,;:]+$/, '');

/** White space collapsed, trimmed, lower case, a trailing run of ".,;:" removed. */
export function normalizeGeneral(value: string): string {
  return dropTrailingPunctuation(collapse(value).toLowerCase());
}

// The legal-form spellings that mean the same, in the order they are applied.
const LEGAL_FORMS: ReadonlyArray<[RegExp, string]> = [
  [/\(\s*pty\s*\)\s*\.?\s*ltd\b\.?/g, 'pty ltd'],
  [/\(\s*proprietary\s*\)\s*limited\b/g, 'pty ltd'],
  [/\bproprietary\s+limited\b/g, 'pty ltd'],
  [/\bpty\.?\s+ltd\b\.?/g, 'pty ltd'],
  [/\bclose\s+corporation\b/g, 'cc'],
  [/\bincorporated\b/g, 'inc'],
  [/\binc\b\.?/g, 'inc'],
  [/\blimited\b/g, 'ltd'],
  [/\bltd\b\.?/g, 'ltd'],
];

/** "ACME (Pty) Ltd.", "Acme Proprietary Limited" and "acme pty ltd" all give "acme pty ltd". */
export function normalizeOrganisation(value: string): string {
  let text = collapse(value).toLowerCase();
  text = text.replace(/['\u2019]/g, '');
  text = dropTrailingPunctuation(text);
  for (const [pattern, replacement] of LEGAL_FORMS) text = text.replace(pattern, replacement);
  text = text.replace(/[()"]/g, ' ').replace(/\s*&\s*/g, ' & ');
  return collapse(text);
}

/** Digits only; +27 and 0027 numbers in their national form with a leading 0. */
export function normalizePhone(value: string): string {
  const digits = value.replace(/\D/g, '');
  if (digits.length === 11 && digits.startsWith('27')) return `0${digits.slice(-9)}`;
  if (digits.startsWith('0027')) return `0${digits.slice(4)}`;
  return digits;
}

export function normalizeValue(type: EntityType, value: string): string {
  switch (type) {
    case 'Client':
    case 'Company':
    case 'Supplier':
    case 'Customer':
      return normalizeOrganisation(value);
    case 'BankAccount':
    case 'VATNumber':
    case 'TaxNumber':
    case 'IDNumber':
      return value.replace(/\D/g, '');
    case 'Email':
      return value.trim().toLowerCase();
    case 'Phone':
      return normalizePhone(value);
    case 'CompanyReg':
      return value.replace(/\s/g, '').toLowerCase();
    default:
      return normalizeGeneral(value);
  }
}

/** The key that identifies a value of a type: its key class, ":" and the normalised value. */
export function entryKey(type: EntityType, value: string): string {
  return `${keyClass(type)}:${normalizeValue(type, value)}`;
}
