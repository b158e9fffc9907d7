// Tax treatments as registers write them: "11(e)", "W&T", "s12C", "13quin", Afrikaans
// "geen toelae" for no allowance.
import { TAX_TREATMENTS } from '../model/assetClasses.ts';

const NONE_TEXTS = new Set(['', 'none', 'n/a', '-', '0', 'no tax']);
const NO_ALLOWANCE_TEXTS = new Set(['no allowance', 'no allowance applies', 'geen toelae', 'geen toelaes']);
const section11 = (letter: string) => new RegExp(`(?:s|sec|section)?\\s*11\\s*[([]?\\s*${letter}\\s*[)\\]]?(?![a-z])`);
const S11E = section11('e');
const S11F = section11('f');
const S11G = section11('g');

const RULES: Array<[string, RegExp[]]> = [
  [TAX_TREATMENTS['1'], [S11E, /wear\s*(?:and|&|-)?\s*tear/, /(?:^|[^a-z])w\s*&\s*t(?![a-z])/]],
  [TAX_TREATMENTS['6'], [S11G, S11F, /leasehold improv/]],
  [TAX_TREATMENTS['7'], [/(?:s?12\s?c)(?![a-z])/, /manufactur(?:ing)?\s*plant/]],
  [TAX_TREATMENTS['3'], [/s?12\s?b[^a-z]*sol/, /sol[^a-z]*12\s?b/, /photovolt/, /renew/, /s12b.*100/, /100.*s12b/]],
  [TAX_TREATMENTS['2'], [/12\s?b.*farm/, /farm.*12\s?b/, /12\s?b.*50/, /50\s*[/,-]\s*30/, /farming.*12/]],
  [TAX_TREATMENTS['4'], [/s?13\s?quin/, /commercial build/]],
  [TAX_TREATMENTS['5'], [/para(?:graph)?\s?12(?![a-z0-9])/, /first sched/]],
];

export const isNoAllowanceText = (text: string): boolean => NO_ALLOWANCE_TEXTS.has(text.trim().toLowerCase());
export const isNoneTreatmentText = (text: string): boolean => NONE_TEXTS.has(text.trim().toLowerCase());

/** The treatment label a text names, or null for blank, "none" and unrecognised texts. */
export function recogniseTaxTreatment(text: string): string | null {
  const lower = text.trim().toLowerCase();
  if (NONE_TEXTS.has(lower)) return null;
  for (const [label, patterns] of RULES) if (patterns.some((pattern) => pattern.test(lower))) return label;
  return null;
}

export function isUnrecognisedTreatment(text: string): boolean {
  return !isNoneTreatmentText(text) && !isNoAllowanceText(text) && recogniseTaxTreatment(text) === null;
}

export const namesSection11f = (text: string): boolean => S11F.test(text.trim().toLowerCase());

export function unrecognisedTreatmentMessage(text: string): string {
  return `Tax treatment "${text}" was not recognised. Enter one of: ${Object.values(TAX_TREATMENTS).join(' · ')} — or "No allowance" if no allowance applies, or leave the cell blank to confirm the tax position later. Short forms such as "11(e)" and "12C" are accepted.`;
}
export const SECTION_11F_WARNING =
  'Section 11(f) is the repealed leasehold-improvement section. Imported as Section 11(g) leasehold improvements — confirm this is the intended treatment.';
