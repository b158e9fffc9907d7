// What a sheet's name alone says about it: notes, movements, depreciation, tax or
// summary pages, and names too generic to tell.

const squash = (name: string) => name.trim().toLowerCase().replace(/\s+/g, '');
const words = (name: string) => ` ${name.trim().toLowerCase().replace(/[^a-z0-9'-]+/g, ' ').trim()} `;
const hasWord = (name: string, list: readonly string[]) => {
  const text = words(name);
  return list.some((word) => text.includes(` ${word} `));
};

const NOTES_NAMES = new Set([
  'read me', 'readme', 'expected', 'expected result', 'expected results', 'result', 'results', 'instruction',
  'instructions', 'note', 'notes', 'summary', 'manifest', 'test plan', 'expected ppe note', 'policy', 'audit', 'bdk', 'review',
].map(squash));
const GENERIC_NAMES = new Set(['depreciation', 'depr', 'tax', 'tax recon', 'summary', 'total', 'totals', 'bdk', 'audit', 'review', 'note', 'notes', 'policy'].map(squash));
const NOTE_WORDS = ['note', 'notes', 'notas', 'nota', 'aantekeninge', 'instructions', 'ppe note', 'color key', 'colour key', 'kleursleutel'];
const MOVEMENT_WORDS = [
  'movement', 'roll forward', 'roll-forward', 'journal', 'journals', 'jnl', 'joernaal', 'joernale', 'scrapping', 'scrappings',
  'reallocation', 'reallocations', 're-allocation', 're-allocations', 'herallokasie', 'herallokasies',
];
const TAX_WORDS = ['tax', 'reconciliation', 'recon'];
const SUMMARY_WORDS = [
  'summary', 'balance', 'report', 'pivot', 'gl', 'tb', 'opsomming', 'hoofskedule',
  'wins met', 'verkoop van', 'profit on sale', 'profit on the sale', 'profit on disposal', 'profit on the disposal',
];

export const isNotesName = (name: string): boolean => NOTES_NAMES.has(squash(name));
export const isGenericName = (name: string): boolean => /^sheet\s*\d+$/i.test(name.trim()) || GENERIC_NAMES.has(squash(name));
export const hasNoteWords = (name: string): boolean => hasWord(name, NOTE_WORDS);
export const hasMovementWords = (name: string): boolean => hasWord(name, MOVEMENT_WORDS);
export const hasDepreciationWords = (name: string): boolean => hasWord(name, ['depreciation']) || /^depr( |$)/.test(words(name).trim());
export const hasTaxWords = (name: string): boolean => hasWord(name, TAX_WORDS);
export const hasSummaryWords = (name: string): boolean => hasWord(name, SUMMARY_WORDS);
