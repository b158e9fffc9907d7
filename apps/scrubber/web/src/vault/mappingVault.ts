// The mapping vault: every client-identifying value found or added, each with its
// stable placeholder, the reviewer's decision and where it was seen, plus the scan
// runs and exports. Operations change the vault in place.
import { newEntryId } from '../lib/ids.ts';
import { entryKey, type EntityType } from './entityTypes.ts';

export type Confidence = 'high' | 'medium' | 'low';
export type Decision = 'pending' | 'approved' | 'false_positive' | 'manually_added' | 'ignored';
export type LocationKind =
  | 'cell'
  | 'note'
  | 'formula'
  | 'formulaResult'
  | 'hyperlink'
  | 'sheetName'
  | 'metadata'
  | 'fileName'
  | 'headerFooter'
  | 'validation'
  | 'conditionalFormat'
  | 'table'
  | 'definedName';

export interface EntryLocation {
  file: string;
  sheet?: string;
  cell?: string;
  kind: LocationKind;
}

export interface MappingEntry {
  id: string;
  originalValue: string;
  variants: string[];
  normalizedKey: string;
  entityType: EntityType;
  placeholder: string;
  confidence: Confidence;
  decision: Decision;
  occurrences: number;
  locations: EntryLocation[];
  notes: string[];
  reasons: string[];
  createdAt: string;
  updatedAt: string;
}

export interface ScanRun {
  runId: string;
  startedAt: string;
  files: string[];
  detectionsIngested: number;
}

export interface ExportRecord {
  exportId: string;
  requestedAt: string;
  collisionPolicy: 'version' | 'replace' | 'cancel';
  status: 'failed' | 'verified' | 'cancelled';
  outputPaths: string[];
  completedAt: string;
  verification: { outputsChecked: number; canariesChecked: number };
  message?: string;
}

export interface MappingVault {
  vaultVersion: 1;
  projectId: string;
  projectName: string;
  createdAt: string;
  updatedAt: string;
  appVersion: string;
  counters: Partial<Record<EntityType, number>>;
  entries: MappingEntry[];
  runs: ScanRun[];
  exports: ExportRecord[];
  /** File names of the source workbooks at the last save: sealed here, never in the project file. */
  sourceFiles?: string[];
}

/** One detected value, with where it was seen. */
export interface Detection {
  rawValue: string;
  entityType: EntityType;
  confidence: Confidence;
  reason: string;
  location?: EntryLocation;
}

export const MAX_LOCATIONS = 500;
export const CONFIDENCE_RANK: Readonly<Record<Confidence, number>> = { high: 3, medium: 2, low: 1 };

export const nowIso = () => new Date().toISOString();

export function newMappingVault(projectId: string, projectName: string, appVersion: string): MappingVault {
  const now = nowIso();
  return { vaultVersion: 1, projectId, projectName, createdAt: now, updatedAt: now, appVersion, counters: {}, entries: [], runs: [], exports: [] };
}

export function serializeVault(vault: MappingVault): string {
  return JSON.stringify(vault, null, 2);
}

/** A vault's text; "Unsupported vault format." unless version 1 with an entry list. */
export function parseVault(text: string): MappingVault {
  const value = JSON.parse(text) as Partial<MappingVault> | null;
  if (!value || typeof value !== 'object' || value.vaultVersion !== 1 || !Array.isArray(value.entries)) {
    throw new Error('Unsupported vault format.');
  }
  return { ...value, exports: Array.isArray(value.exports) ? value.exports : [] } as MappingVault;
}

/** The type name, "-" and the number with at least four digits: Client-0001. */
export function formatPlaceholder(type: EntityType, n: number): string {
  return `${type}-${String(n).padStart(4, '0')}`;
}

/** Letters and digits starting with a letter, "-" and one to six digits. */
export function isPlaceholderShape(text: string): boolean {
  return /^[A-Za-z][A-Za-z0-9]*-\d{1,6}$/.test(text.trim());
}

/** The next free placeholder of the type; numbers are never handed out twice. */
export function nextPlaceholder(vault: MappingVault, type: EntityType): string {
  const taken = new Set(vault.entries.map((entry) => entry.placeholder));
  let n = (vault.counters[type] ?? 0) + 1;
  while (taken.has(formatPlaceholder(type, n))) n++;
  vault.counters[type] = n;
  return formatPlaceholder(type, n);
}

export function findEntry(vault: MappingVault, id: string): MappingEntry {
  const entry = vault.entries.find((candidate) => candidate.id === id);
  if (!entry) throw new Error('Mapping entry not found.');
  return entry;
}

const sameLocation = (a: EntryLocation, b: EntryLocation) =>
  a.file === b.file && a.sheet === b.sheet && a.cell === b.cell && a.kind === b.kind;

function addLocation(entry: MappingEntry, location: EntryLocation | undefined): void {
  if (!location || entry.locations.length >= MAX_LOCATIONS) return;
  if (!entry.locations.some((known) => sameLocation(known, location))) entry.locations.push(location);
}

/** Merges a batch of detections into the vault: one entry per key, decisions kept. */
export function ingestDetections(vault: MappingVault, detections: readonly Detection[], fileNames: readonly string[]): void {
  const byKey = new Map(vault.entries.map((entry) => [entry.normalizedKey, entry]));
  for (const detection of detections) {
    const key = entryKey(detection.entityType, detection.rawValue);
    const now = nowIso();
    const known = byKey.get(key);
    if (known) {
      known.occurrences += 1;
      if (!known.variants.includes(detection.rawValue)) known.variants.push(detection.rawValue);
      addLocation(known, detection.location);
      if (!known.reasons.includes(detection.reason)) known.reasons.push(detection.reason);
      if (CONFIDENCE_RANK[detection.confidence] > CONFIDENCE_RANK[known.confidence]) known.confidence = detection.confidence;
      if (detection.entityType !== known.entityType) {
        const note = `Also detected as ${detection.entityType} (kept as ${known.entityType}).`;
        if (!known.notes.includes(note)) known.notes.push(note);
      }
      known.updatedAt = now;
      continue;
    }
    const entry: MappingEntry = {
      id: newEntryId(),
      originalValue: detection.rawValue,
      variants: [detection.rawValue],
      normalizedKey: key,
      entityType: detection.entityType,
      placeholder: nextPlaceholder(vault, detection.entityType),
      confidence: detection.confidence,
      decision: 'pending',
      occurrences: 1,
      locations: detection.location ? [detection.location] : [],
      notes: [],
      reasons: [detection.reason],
      createdAt: now,
      updatedAt: now,
    };
    vault.entries.push(entry);
    byKey.set(key, entry);
  }
  const now = nowIso();
  vault.runs.push({ runId: `run-${Date.now()}`, startedAt: now, files: [...fileNames], detectionsIngested: detections.length });
  vault.updatedAt = now;
  recomputeDuplicateHints(vault);
}

const DUPLICATE_NOTE = 'Possible duplicate of: ';
const LEGAL_WORDS: ReadonlySet<string> = new Set([
  'pty', 'ltd', 'cc', 'inc', 'npc', 'trust', 'holdings', 'group', 'management', 'services', 'investments', 'properties',
]);

/** The organisation name without its trailing legal and trade words ("" when none is left). */
function duplicateStem(key: string): string {
  const words = key.slice('org:'.length).split(' ');
  while (words.length > 1 && LEGAL_WORDS.has(words[words.length - 1]!)) words.pop();
  return words.join(' ');
}

/** Notes on organisation entries whose names differ only in trailing legal words; never merged. */
export function recomputeDuplicateHints(vault: MappingVault): void {
  const groups = new Map<string, MappingEntry[]>();
  for (const entry of vault.entries) {
    entry.notes = entry.notes.filter((note) => !note.startsWith(DUPLICATE_NOTE));
    if (!entry.normalizedKey.startsWith('org:')) continue;
    const stem = duplicateStem(entry.normalizedKey);
    if (stem === '') continue;
    groups.set(stem, [...(groups.get(stem) ?? []), entry]);
  }
  for (const members of groups.values()) {
    if (members.length < 2) continue;
    for (const member of members) {
      const others = members
        .filter((other) => other !== member)
        .map((other) => `${other.placeholder} ("${other.originalValue}")`)
        .join(', ');
      member.notes.push(`${DUPLICATE_NOTE}${others}. Review before approving - not auto-merged.`);
    }
  }
}
