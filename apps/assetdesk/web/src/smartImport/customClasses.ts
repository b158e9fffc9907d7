// The custom classes the user's decisions create, with the rows that will carry
// them, and turning one into a standard class instead.
import { normaliseLabel } from '../import/cellText.ts';
import { isStandardClass } from './classHeadings.ts';
import { isActiveAsset, type SheetClassDecision, type SourceClassDecision } from './classDecisions.ts';
import { rowClass } from './reviewStatus.ts';
import type { StagedRow } from './stagedRow.ts';

export interface CustomClass {
  name: string;
  assetCount: number;
  /** Up to three distinct source labels (sheet tabs or register labels). */
  sourceLabels: string[];
  /** Up to three rows written "{sheet} row {n}". */
  examples: string[];
  note: string;
}

export const CUSTOM_CLASS_NOTE = 'Normal Import will retain this approved class name and create one consistent custom class definition.';

export function customClasses(
  rows: readonly StagedRow[], sheetDecisions: readonly SheetClassDecision[], sourceDecisions: readonly SourceClassDecision[],
): CustomClass[] {
  const named = new Map<string, { name: string; labels: string[] }>();
  const add = (name: string, label: string) => {
    const key = normaliseLabel(name);
    if (key === '' || isStandardClass(name)) return;
    const entry = named.get(key) ?? { name, labels: [] };
    if (!entry.labels.includes(label)) entry.labels.push(label);
    named.set(key, entry);
  };
  for (const decision of sheetDecisions) {
    if (decision.action === 'create_custom') add(decision.customClassName || decision.suggestedName, decision.sheetName);
  }
  for (const decision of sourceDecisions) {
    if (decision.action === 'create_custom') add(decision.customClassName || decision.sourceLabel, decision.sourceLabel);
  }
  const found: CustomClass[] = [];
  for (const [key, { name, labels }] of named) {
    const carriers = rows.filter((row) => isActiveAsset(row) && normaliseLabel(rowClass(row) ?? '') === key);
    if (carriers.length === 0) continue;
    found.push({
      name,
      assetCount: carriers.length,
      sourceLabels: labels.slice(0, 3),
      examples: carriers.slice(0, 3).map((row) => `${row.sourceSheet} row ${row.sourceRow}`),
      note: CUSTOM_CLASS_NOTE,
    });
  }
  return found.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
}

/** Every "create_custom" decision of that name becomes "map_to_existing" with the standard class. */
export function remapCustomClass(
  name: string, targetClass: string, sheetDecisions: readonly SheetClassDecision[], sourceDecisions: readonly SourceClassDecision[],
): { sheetDecisions: SheetClassDecision[]; sourceDecisions: SourceClassDecision[] } {
  const key = normaliseLabel(name);
  return {
    sheetDecisions: sheetDecisions.map((decision) =>
      decision.action === 'create_custom' && normaliseLabel(decision.customClassName || decision.suggestedName) === key
        ? { sheetName: decision.sheetName, action: 'map_to_existing', targetClass, suggestedName: decision.suggestedName }
        : decision),
    sourceDecisions: sourceDecisions.map((decision) =>
      decision.action === 'create_custom' && normaliseLabel(decision.customClassName || decision.sourceLabel) === key
        ? { sheetName: decision.sheetName, sourceLabel: decision.sourceLabel, action: 'map_to_existing', targetClass }
        : decision),
  };
}
