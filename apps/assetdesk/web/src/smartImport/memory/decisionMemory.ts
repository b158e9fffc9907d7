// What the user decided the last time a workbook was cleaned, kept in the web view's
// local storage, one entry per workbook. The memory only feeds a reminder banner: no
// decision is ever re-applied from it. Storage that is missing, throws or holds a
// damaged entry never stops Smart Import.
import type { SheetClassDecisionView, SourceClassDecisionView } from '../export/decisionViews.ts';

export const DECISION_MEMORY_VERSION = 1;
export const DECISION_MEMORY_PREFIX = 'tolvar.adk.smartImport.decisionMemory.';

/** The decisions of the page that the memory keeps, as the page holds them. */
export interface RememberedDecisions {
  excludedSheets: string[];
  confirmedTakeOnDate?: string;
  sheetClassDecisions: SheetClassDecisionView[];
  sourceClassDecisions: SourceClassDecisionView[];
  depreciationTreatmentOverrides: unknown[];
  depreciationCompletionDecisions: unknown[];
  financialBasisDecisions: unknown[];
  sheetMappingOverrides: unknown[];
}

export interface DecisionMemoryRecord extends RememberedDecisions {
  version: 1;
  workbookKey: string;
  /** ISO 8601, UTC: when the download that wrote it started. */
  savedAt: string;
}

export interface MemoryStorage {
  read(key: string): string | null;
  write(key: string, text: string): void;
  remove(key: string): void;
}

const LIST_FIELDS = [
  'excludedSheets', 'sheetClassDecisions', 'sourceClassDecisions', 'depreciationTreatmentOverrides',
  'depreciationCompletionDecisions', 'financialBasisDecisions', 'sheetMappingOverrides',
] as const;

const keyPart = (text: string) => text.trim().toLowerCase();

/** File name, "::", then every scanned sheet name (excluded ones too), sorted, joined by NUL. */
export function workbookKey(fileName: string, sheetNames: readonly string[]): string {
  return `${keyPart(fileName)}::${sheetNames.map(keyPart).sort().join('\u0000')}`;
}

export const storageKey = (key: string): string => `${DECISION_MEMORY_PREFIX}${key}`;

/** The adapter over a Storage, or null when there is none (memory is then off). */
export function memoryStorage(storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'> | null): MemoryStorage | null {
  if (!storage) return null;
  return {
    read: (key) => storage.getItem(key),
    write: (key, text) => storage.setItem(key, text),
    remove: (key) => storage.removeItem(key),
  };
}

/** The web view's local storage, or null where it cannot be reached. */
export function localMemoryStorage(): MemoryStorage | null {
  try {
    return memoryStorage(typeof window === 'undefined' ? null : window.localStorage);
  } catch {
    return null;
  }
}

export function memoryRecord(fileName: string, sheetNames: readonly string[], decisions: RememberedDecisions, now: Date): DecisionMemoryRecord {
  return {
    version: DECISION_MEMORY_VERSION,
    workbookKey: workbookKey(fileName, sheetNames),
    savedAt: now.toISOString(),
    excludedSheets: [...decisions.excludedSheets],
    ...(decisions.confirmedTakeOnDate ? { confirmedTakeOnDate: decisions.confirmedTakeOnDate } : {}),
    sheetClassDecisions: [...decisions.sheetClassDecisions],
    sourceClassDecisions: [...decisions.sourceClassDecisions],
    depreciationTreatmentOverrides: [...decisions.depreciationTreatmentOverrides],
    depreciationCompletionDecisions: [...decisions.depreciationCompletionDecisions],
    financialBasisDecisions: [...decisions.financialBasisDecisions],
    sheetMappingOverrides: [...decisions.sheetMappingOverrides],
  };
}

/** Writes the record under its key; a failing write is ignored. */
export function remember(storage: MemoryStorage | null, record: DecisionMemoryRecord): void {
  if (!storage) return;
  try {
    storage.write(storageKey(record.workbookKey), JSON.stringify(record));
  } catch {
    // Memory is a convenience; the download goes on without it.
  }
}

function isRecord(value: unknown): value is DecisionMemoryRecord {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const entry = value as Record<string, unknown>;
  if (entry.version !== DECISION_MEMORY_VERSION) return false;
  if (typeof entry.workbookKey !== 'string' || typeof entry.savedAt !== 'string') return false;
  return LIST_FIELDS.every((field) => Array.isArray(entry[field]));
}

/** The stored record for the key; a damaged entry is removed and gives none. */
export function recall(storage: MemoryStorage | null, key: string): DecisionMemoryRecord | null {
  if (!storage) return null;
  let text: string | null;
  try {
    text = storage.read(storageKey(key));
  } catch {
    return null;
  }
  if (text === null || text === '') return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    value = undefined;
  }
  if (isRecord(value)) return value;
  try {
    storage.remove(storageKey(key));
  } catch {
    // A damaged entry that cannot be removed is read as none again next time.
  }
  return null;
}

export interface MemoryDifference {
  text: string;
  /** How many earlier decisions the line stands for. */
  count: number;
}

const same = (a: string | undefined, b: string | undefined) => keyPart(a ?? '') === keyPart(b ?? '');

function sheetDecisionText(decision: SheetClassDecisionView): string {
  const sheet = `"${decision.sheetName}"`;
  const mapped = decision.action === 'keep_mapping' ? decision.matchedClass ?? decision.targetClass : decision.targetClass;
  if ((decision.action === 'map_to_existing' || decision.action === 'keep_mapping') && mapped) return `${sheet} mapped to ${mapped}`;
  if (decision.action === 'create_custom') return `${sheet} kept as the custom class ${decision.customClassName ?? decision.suggestedName ?? decision.sheetName}`;
  if (decision.action === 'exclude_sheet') return `${sheet} excluded`;
  return `${sheet} — class decision pending`;
}

function sourceDecisionText(decision: SourceClassDecisionView): string {
  const label = `"${decision.sourceLabel}"`;
  if (decision.action === 'map_to_existing') return `${label} mapped to ${decision.targetClass ?? ''}`.trimEnd();
  if (decision.action === 'create_custom') return `${label} kept as the custom class ${decision.customClassName || decision.sourceLabel}`;
  return `${label} rows excluded`;
}

const COUNTED_LISTS: ReadonlyArray<[keyof RememberedDecisions, string]> = [
  ['depreciationTreatmentOverrides', 'depreciation treatments set last time'],
  ['depreciationCompletionDecisions', 'depreciation-completion decisions taken last time'],
  ['financialBasisDecisions', 'financial-basis decisions taken last time'],
  ['sheetMappingOverrides', 'column mappings corrected last time'],
];

/** The earlier decisions not taken this time, in the banner's order. */
export function memoryDifferences(stored: DecisionMemoryRecord, current: RememberedDecisions): MemoryDifference[] {
  const out: MemoryDifference[] = [];
  for (const decision of stored.sheetClassDecisions) {
    if (decision.action === 'pending') continue;
    const taken = current.sheetClassDecisions.some((now) => now.action !== 'pending' && same(now.sheetName, decision.sheetName));
    if (!taken) out.push({ text: sheetDecisionText(decision), count: 1 });
  }
  for (const decision of stored.sourceClassDecisions) {
    const taken = current.sourceClassDecisions.some((now) => same(now.sheetName, decision.sheetName) && same(now.sourceLabel, decision.sourceLabel));
    if (!taken) out.push({ text: sourceDecisionText(decision), count: 1 });
  }
  for (const [field, text] of COUNTED_LISTS) {
    const missing = (stored[field] as unknown[]).length - (current[field] as unknown[]).length;
    if (missing > 0) out.push({ text: `${missing} ${text}`, count: missing });
  }
  if (stored.confirmedTakeOnDate && stored.confirmedTakeOnDate !== current.confirmedTakeOnDate) {
    out.push({ text: `take-on date was ${stored.confirmedTakeOnDate}`, count: 1 });
  }
  return out;
}

export interface MemoryBanner {
  heading: string;
  note: string;
  differences: string[];
}

/** The banner, or null when every earlier decision was taken again. */
export function memoryBanner(stored: DecisionMemoryRecord, current: RememberedDecisions): MemoryBanner | null {
  const differences = memoryDifferences(stored, current);
  if (differences.length === 0) return null;
  const n = differences.reduce((sum, difference) => sum + difference.count, 0);
  return {
    heading: `You cleaned this workbook before, and ${n} ${n === 1 ? 'decision' : 'decisions'} you took then are not taken now`,
    note: `Last cleaned ${stored.savedAt.slice(0, 10)}. Tolvar will not re-apply an accounting decision on its own — take each one again if it still holds.`,
    differences: differences.map((difference) => difference.text),
  };
}
