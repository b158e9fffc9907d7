// A sheet's kind, confidence and default action, from its name, size, rows and header.
import { BLOATED_SHEET_BYTES, BLOATED_SHEET_CELLS, BLOATED_SHEET_ROWS, megabytes, UNKNOWN_UNSAFE_ROWS } from './preflightLimits.ts';
import type { Confidence, SheetAction, SheetClassification, SheetProfile } from './preflightTypes.ts';
import { sheetNameClass } from './sheetNameClass.ts';
import {
  hasDepreciationWords, hasMovementWords, hasNoteWords, hasSummaryWords, hasTaxWords, isGenericName, isNotesName,
} from './sheetNameRules.ts';

export const MOVEMENT_SHEET_REASON =
  'Movement, journal or roll-forward sheet — shows additions, disposals, transfers or depreciation movements rather than one complete asset per row, so Tolvar keeps it out of the clean asset import.';
export const NO_HEADERS_REASON = 'Very large sheet with no asset headers detected.';

export interface SheetFacts {
  sheetName: string;
  sheetPath: string;
  rowCount: number;
  xmlUncompressedBytes: number;
  /** Rows × columns its dimension claims; 0 when unknown. */
  cellCount?: number;
  hasHeaderCandidate: boolean;
  isHidden: boolean;
}

export const isNotesSheet = (name: string): boolean => isNotesName(name) || hasNoteWords(name);
export const isBloatedSize = (bytes: number): boolean => bytes >= BLOATED_SHEET_BYTES;

/** Too big to read safely by its bytes, its rows or its cells. */
export const isBloatedSheet = (facts: Pick<SheetFacts, 'xmlUncompressedBytes' | 'rowCount' | 'cellCount'>): boolean =>
  isBloatedSize(facts.xmlUncompressedBytes) || facts.rowCount > BLOATED_SHEET_ROWS || (facts.cellCount ?? 0) > BLOATED_SHEET_CELLS;

function bloatedReason(facts: SheetFacts): string {
  if (isBloatedSize(facts.xmlUncompressedBytes)) {
    return `Sheet XML is unusually large (${megabytes(facts.xmlUncompressedBytes)} MB) and may crash or hang the cleaner.`;
  }
  return `Sheet claims an unusually large grid (${facts.rowCount.toLocaleString('en-ZA')} rows) and may crash or hang the cleaner.`;
}

interface Verdict {
  classification: SheetClassification;
  confidence: Confidence;
  action: SheetAction;
  unsafeReason: string | null;
  exclude: boolean;
}
const verdict = (classification: SheetClassification, confidence: Confidence, action: SheetAction, unsafeReason: string | null = null): Verdict => ({
  classification, confidence, action, unsafeReason, exclude: action === 'exclude',
});

function judge(facts: SheetFacts): Verdict {
  const name = facts.sheetName;
  if (isBloatedSheet(facts)) return verdict('bloated', 'high', 'exclude', bloatedReason(facts));
  if (isNotesSheet(name)) return verdict('notes_metadata', 'high', 'exclude');
  if (hasMovementWords(name)) return verdict('movement_register', 'high', 'exclude', MOVEMENT_SHEET_REASON);
  if (hasDepreciationWords(name)) return verdict('depreciation_summary', 'high', 'exclude');
  if (hasTaxWords(name)) return verdict('tax_reconciliation', 'medium', 'exclude');
  if (hasSummaryWords(name)) return verdict('summary', 'medium', 'exclude');
  const nameClass = sheetNameClass(name);
  if (facts.hasHeaderCandidate) {
    if (nameClass) return verdict('asset_register', 'high', 'include');
    return isGenericName(name) ? verdict('asset_register', 'medium', 'review') : verdict('asset_register', 'medium', 'include');
  }
  if (nameClass?.kind === 'class' && facts.rowCount >= 1) return verdict('asset_register', 'low', 'review');
  return verdict('unknown', 'low', 'review', facts.rowCount > UNKNOWN_UNSAFE_ROWS ? NO_HEADERS_REASON : null);
}

export function classifySheet(facts: SheetFacts): SheetProfile {
  const found = judge(facts);
  return {
    sheetName: facts.sheetName,
    sheetPath: facts.sheetPath,
    rowCount: facts.rowCount,
    estimatedDataRows: Math.max(0, facts.rowCount - 1),
    xmlUncompressedBytes: facts.xmlUncompressedBytes,
    hasHeaderCandidate: facts.hasHeaderCandidate,
    isGenericName: isGenericName(facts.sheetName),
    isBloated: isBloatedSheet(facts),
    isHidden: facts.isHidden,
    classification: found.classification,
    classificationConfidence: found.confidence,
    defaultAction: facts.isHidden ? 'exclude' : found.action,
    isUnsafe: found.unsafeReason !== null,
    unsafeReason: found.unsafeReason,
    suggestedExclude: facts.isHidden || found.exclude,
  };
}
