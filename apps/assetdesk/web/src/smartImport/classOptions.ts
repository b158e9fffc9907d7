// The buttons offered for a sheet tab whose name gives no standard class: the
// classes its name speaks of, its keyword class first, Other PPE always last.
import { normaliseLabel } from '../import/cellText.ts';
import { ASSET_CLASS_ORDER, OTHER_PPE } from '../model/assetClasses.ts';
import { isActiveAsset } from './classDecisions.ts';
import { sheetKeywordClass } from './detectClass.ts';
import { rowClass } from './reviewStatus.ts';
import type { StagedRow } from './stagedRow.ts';

export interface ClassOption {
  assetClass: string;
  label: string;
  primary: boolean;
}

const FARMING = 'Farming equipment';
const SECURITY = 'Security systems';

const classWords = (name: string) =>
  name.toLowerCase().split(/\s+/).map((word) => word.replace(/[^a-z0-9]/g, '')).filter((word) => word.length > 1);

function occurs(word: string, tabWords: readonly string[]): boolean {
  return tabWords.some((tab) => tab === word || tab === `${word}s` || tab === `${word}es` || (word.endsWith('s') && tab === word.slice(0, -1)));
}

export function classesForTab(sheetName: string): string[] {
  const normalised = normaliseLabel(sheetName);
  if (normalised.includes('hail net')) return [FARMING, OTHER_PPE];
  if (normalised.includes('electric fence')) return [SECURITY, OTHER_PPE];
  const tabWords = normalised.split(' ');
  let classes = ASSET_CLASS_ORDER.filter((name) => {
    const wanted = classWords(name);
    return wanted.length > 0 && wanted.every((word) => occurs(word, tabWords));
  });
  if (/\b(?:implements?|trekkers?)\b/.test(normalised) && !classes.includes(FARMING)) classes.push(FARMING);
  const keyword = sheetKeywordClass(sheetName);
  if (keyword !== null) classes = [keyword, ...classes.filter((name) => name !== keyword)];
  if (!classes.includes(OTHER_PPE)) classes.push(OTHER_PPE);
  return classes;
}

/** The tab's buttons, the first one primary. */
export function classOptionsForTab(sheetName: string, rows: readonly StagedRow[]): ClassOption[] {
  const active = rows.filter((row) => row.sourceSheet === sheetName && isActiveAsset(row));
  const remaining = active.filter((row) => rowClass(row) === null).length;
  const some = remaining > 0 && remaining < active.length;
  return classesForTab(sheetName).map((assetClass, i) => ({
    assetClass,
    label: some ? `Map the ${remaining} remaining row${remaining === 1 ? '' : 's'} to ${assetClass}` : `Map all to ${assetClass}`,
    primary: i === 0,
  }));
}
