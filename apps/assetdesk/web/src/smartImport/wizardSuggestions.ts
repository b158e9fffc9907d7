// What the import wizard proposes before the scan: which sheets to tick, and
// whether the register is one sheet or one sheet per class.
import type { SheetClassification, WorkbookPreflight } from './preflightTypes.ts';
import type { SheetGuide } from './sheetGuide.ts';
import { sheetNameClass } from './sheetNameClass.ts';
import { matchAssetClass } from '../import/matchAssetClass.ts';
import { ASSET_CLASS_ORDER } from '../model/assetClasses.ts';
import { normaliseLabel } from '../import/cellText.ts';

export interface WizardSheetItem {
  sheetName: string;
  label: string;
  defaultSelected: boolean;
}

const LABELS: Record<SheetClassification, string> = {
  asset_register: 'likely asset sheet',
  depreciation_summary: 'likely review sheet',
  notes_metadata: 'likely review sheet',
  movement_register: 'movement / roll-forward — keep out of clean import',
  summary: 'likely summary sheet',
  tax_reconciliation: 'likely summary sheet',
  bloated: 'large sheet — review carefully',
  unknown: 'uncertain sheet',
};

export function wizardSheetList(preflight: WorkbookPreflight | null, guides: readonly SheetGuide[]): WizardSheetItem[] {
  const profiles = preflight?.sheetProfiles ?? [];
  if (profiles.length === 0) return guides.map((guide) => ({ sheetName: guide.sheetName, label: 'likely asset sheet', defaultSelected: true }));
  return profiles.map((profile) => ({
    sheetName: profile.sheetName,
    label: `${profile.isHidden ? 'hidden in workbook — ' : ''}${LABELS[profile.classification]}`,
    defaultSelected: profile.classification === 'asset_register' && !profile.suggestedExclude && profile.defaultAction === 'include' && !profile.isHidden,
  }));
}

export type WorkbookStructure = 'multi_sheet_by_class' | 'single_sheet' | 'use_tolvar_suggestion';
export interface WorkbookStructureSuggestion {
  suggested: WorkbookStructure;
  confidence: 'high' | 'medium' | 'low';
  likelyAssetSheetNames: string[];
  reasons: string[];
}

const CLASS_NAMES = new Set(ASSET_CLASS_ORDER.map((name) => normaliseLabel(name)));

/** Named after a class: the sheet-name class, or the keyword class of a name that is not itself a class name. */
function namedAfterClass(name: string): boolean {
  if (sheetNameClass(name)?.kind === 'class') return true;
  if (CLASS_NAMES.has(normaliseLabel(name))) return false;
  return matchAssetClass(name)?.kind === 'match';
}

export function workbookStructureSuggestion(preflight: WorkbookPreflight | null, guides: readonly SheetGuide[]): WorkbookStructureSuggestion {
  const credible = (preflight?.sheetProfiles ?? [])
    .filter((profile) => profile.classification === 'asset_register' && !profile.suggestedExclude && profile.hasHeaderCandidate)
    .map((profile) => profile.sheetName);
  if (credible.length >= 2) {
    const named = credible.filter(namedAfterClass);
    if (named.length > 0) {
      return {
        suggested: 'multi_sheet_by_class', confidence: 'high', likelyAssetSheetNames: credible,
        reasons: [
          `${credible.length} sheets look like asset registers with credible headers.`,
          `${named.length} of them are named after an asset class (${named.join(', ')}).`,
        ],
      };
    }
    return {
      suggested: 'single_sheet', confidence: 'medium', likelyAssetSheetNames: credible,
      reasons: [
        `${credible.length} sheets look like asset registers, but none is NAMED after an asset class — so each is probably a whole register, with the classes inside it.`,
        'If these are the same register for different years, keep only the current year: exclude the older sheet under “Which of these sheets do not need to be included?” after the scan.',
      ],
    };
  }
  if (credible.length === 1) {
    return { suggested: 'single_sheet', confidence: 'high', likelyAssetSheetNames: credible, reasons: [`"${credible[0]}" looks like the main asset sheet.`] };
  }
  const readable = guides.filter((guide) => guide.headerRow !== null).map((guide) => guide.sheetName);
  if (readable.length >= 2) {
    return {
      suggested: 'multi_sheet_by_class', confidence: 'medium', likelyAssetSheetNames: readable,
      reasons: [`${readable.length} sheets have header rows Tolvar can read, but sheet types are mixed or uncertain.`],
    };
  }
  if (readable.length === 1) {
    return { suggested: 'single_sheet', confidence: 'medium', likelyAssetSheetNames: readable, reasons: [`"${readable[0]}" is the only sheet with a readable header row.`] };
  }
  return {
    suggested: 'use_tolvar_suggestion', confidence: 'low', likelyAssetSheetNames: [],
    reasons: ['Tolvar could not confidently tell whether this register uses one sheet or many.'],
  };
}
