// Custom classes of the clean workbook and the names of their sheets. A custom name
// that reads as a standard class name is that standard class; the others keep the
// first spelling the user gave.
import { normaliseLabel } from '../../import/cellText.ts';
import { classSheetName } from '../../import/importTemplates.ts';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import type { SheetClassDecisionView, SourceClassDecisionView } from './decisionViews.ts';

export interface ClassSpellings {
  /** Normalised name to the class it stands for (a standard class or a custom spelling). */
  byNormalised: Map<string, string>;
  /** The custom classes, first spelling, in order of first decision. */
  customClasses: string[];
}

const STANDARD_BY_NORMALISED = new Map(ASSET_CLASS_ORDER.map((name) => [normaliseLabel(name), name]));

export function classSpellings(sheetDecisions: readonly SheetClassDecisionView[], sourceDecisions: readonly SourceClassDecisionView[]): ClassSpellings {
  const names = [
    ...sheetDecisions.filter((d) => d.action === 'create_custom').map((d) => d.customClassName || d.suggestedName || d.sheetName),
    ...sourceDecisions.filter((d) => d.action === 'create_custom').map((d) => d.customClassName || d.sourceLabel),
  ];
  const byNormalised = new Map<string, string>();
  const customClasses: string[] = [];
  for (const name of names) {
    const key = normaliseLabel(name);
    if (key === '' || byNormalised.has(key)) continue;
    const standard = STANDARD_BY_NORMALISED.get(key);
    byNormalised.set(key, standard ?? name.trim());
    if (!standard) customClasses.push(name.trim());
  }
  return { byNormalised, customClasses };
}

/** The class a row's class name stands for, in the spelling the workbook uses. */
export function spelledClass(className: string | null, spellings: ClassSpellings): string | null {
  if (!className) return null;
  const key = normaliseLabel(className);
  return spellings.byNormalised.get(key) ?? STANDARD_BY_NORMALISED.get(key) ?? className;
}

const MAX_SHEET_NAME = 31;

/** The sheets of the standard classes, then a distinct sheet per custom class. */
export function customSheetNames(customClasses: readonly string[]): Map<string, string> {
  const used = new Set(
    [...ASSET_CLASS_ORDER.map(classSheetName), SMART_IMPORT_SHEETS.customClasses, SMART_IMPORT_SHEETS.summary, SMART_IMPORT_SHEETS.allRows, SMART_IMPORT_SHEETS.decisions]
      .map((name) => name.toLowerCase()),
  );
  const names = new Map<string, string>();
  for (const className of customClasses) {
    const base = classSheetName(className) || 'Custom class';
    let name = base;
    for (let n = 2; used.has(name.toLowerCase()); n++) {
      const suffix = ` ${n}`;
      name = `${base.slice(0, MAX_SHEET_NAME - suffix.length)}${suffix}`;
    }
    used.add(name.toLowerCase());
    names.set(className, name);
  }
  return names;
}
