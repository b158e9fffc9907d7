// The wizard's guess at how a register shows its classes: a class column, heading
// rows with the assets beneath, or not clear enough to say.
import { normaliseLabel } from '../import/cellText.ts';
import { matchAssetClass } from '../import/matchAssetClass.ts';
import { classHeadingLabel } from './headingText.ts';
import type { SheetGuide } from './sheetGuide.ts';
import type { ClassRowMode } from './stagedRow.ts';
import type { WorkbookStructure } from './wizardSuggestions.ts';

export type ClassStructure = 'class_column' | 'section_headings' | 'single_class' | 'use_tolvar_suggestion';

export interface ClassStructureSuggestion {
  suggested: ClassStructure;
  confidence: 'high' | 'medium' | 'low';
  reasons: string[];
}

const isPlainNumber = (text: string) => /^[+-]?\d[\d\s,]*(?:\.\d+)?$/.test(text.trim());
const filled = (row: readonly string[]) => row.filter((text) => text.trim() !== '');

/** Two different classes on lone heading lines, one of them above a line of asset detail. */
function showsClassHeadings(rows: readonly (readonly string[])[]): boolean {
  const classes = new Set<string>();
  let aboveDetail = false;
  rows.forEach((row, i) => {
    const texts = filled(row);
    if (texts.length !== 1) return;
    const heading = classHeadingLabel(texts[0]);
    if (heading === null) return;
    classes.add(heading);
    const next = filled(rows[i + 1] ?? []);
    if (next.length >= 3 && next.some(isPlainNumber)) aboveDetail = true;
  });
  return classes.size >= 2 && aboveDetail;
}

function classColumnQualifies(guide: SheetGuide, column: number): boolean {
  const rows = guide.sampleRows.filter((row) => filled(row).length > 0);
  const values = rows.map((row) => (row[column] ?? '').trim()).filter((text) => text !== '');
  if (values.length < 2 || values.length / rows.length < 0.6) return false;
  if (!values.every((text) => /[A-Za-z]/.test(text) && !isPlainNumber(text) && !/^\d{4}-\d{2}-\d{2}$/.test(text))) return false;
  const normalised = values.map(normaliseLabel);
  const repeats = new Set(normalised).size < normalised.length;
  const recognised = values.filter((text) => matchAssetClass(text)?.kind === 'match').length;
  return repeats || recognised >= 2;
}

export function classStructureSuggestion(
  guides: readonly SheetGuide[], structure: WorkbookStructure, classRowModes: Readonly<Record<string, ClassRowMode>> = {},
): ClassStructureSuggestion {
  const guide = guides[0];
  if (!guide) return { suggested: 'use_tolvar_suggestion', confidence: 'low', reasons: ['Tolvar could not find a readable header row to inspect.'] };
  if (classRowModes[guide.sheetName] === 'section_heading' || showsClassHeadings(guide.sampleRows)) {
    return { suggested: 'section_headings', confidence: 'high', reasons: ['Tolvar found class heading rows with asset detail rows underneath.'] };
  }
  const classColumn = guide.columnGuides.find((column) => column.field === 'assetClass');
  if (classColumn) {
    if (classColumnQualifies(guide, classColumn.columnIndex)) {
      return { suggested: 'class_column', confidence: 'high', reasons: ['Tolvar found one main asset sheet and a populated column containing repeated asset classifications.'] };
    }
    return {
      suggested: 'use_tolvar_suggestion', confidence: 'low',
      reasons: ['Tolvar found a possible class header, but the sampled values are too sparse or uncertain to choose it automatically.'],
    };
  }
  if (structure === 'single_sheet') {
    return {
      suggested: 'section_headings', confidence: 'medium',
      reasons: ['Tolvar sees one register sheet and no clear class column — old registers usually put the class on its own heading row with the assets listed beneath it.'],
    };
  }
  if (guides.length === 1) {
    return { suggested: 'use_tolvar_suggestion', confidence: 'medium', reasons: [`Tolvar found one main sheet ("${guide.sheetName}") but no obvious class column yet.`] };
  }
  return { suggested: 'use_tolvar_suggestion', confidence: 'low', reasons: ['Tolvar could not see a clear class column on the main sheet.'] };
}
