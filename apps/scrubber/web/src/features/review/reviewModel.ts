// What the Review screen shows of the vault: the filters, the order of the rows, the
// status badges and the "Where" lines of each entry.
import type { Tone } from '../../components/Badge.tsx';
import { INITIALS_REASON } from '../../detection/detectEntities.ts';
import { writtenForms } from '../../export/writtenForms.ts';
import type { EntityType } from '../../vault/entityTypes.ts';
import type { Confidence, Decision, EntryLocation, MappingEntry, MappingVault } from '../../vault/mappingVault.ts';

export type StatusFilter = 'all' | 'pending' | 'approved' | 'ignored';

export interface ReviewFilters {
  search: string;
  status: StatusFilter;
  type: EntityType | 'all';
  confidence: Confidence | 'all';
}

export const NO_FILTERS: ReviewFilters = { search: '', status: 'all', type: 'all', confidence: 'all' };

export const STATUS_BADGES: Readonly<Record<Decision, { text: string; tone: Tone }>> = {
  approved: { text: 'approved', tone: 'green' },
  manually_added: { text: 'manual', tone: 'green' },
  ignored: { text: 'legacy ignored · unresolved', tone: 'red' },
  false_positive: { text: 'confirmed false positive', tone: 'grey' },
  pending: { text: 'pending', tone: 'amber' },
};

export const CONFIDENCE_TONES: Readonly<Record<Confidence, Tone>> = { high: 'green', medium: 'amber', low: 'red' };

const STATUS_MATCH: Readonly<Record<Exclude<StatusFilter, 'all'>, ReadonlySet<Decision>>> = {
  pending: new Set(['pending']),
  approved: new Set(['approved', 'manually_added']),
  ignored: new Set(['ignored', 'false_positive']),
};

const DECISION_RANK: Readonly<Record<Decision, number>> = {
  pending: 0,
  ignored: 0,
  manually_added: 1,
  approved: 2,
  false_positive: 3,
};

/** The search text as it is compared: trimmed and lower case. */
export const searchKey = (search: string) => search.trim().toLowerCase();

export function matchesFilters(entry: MappingEntry, filters: ReviewFilters, needle = searchKey(filters.search)): boolean {
  if (filters.status !== 'all' && !STATUS_MATCH[filters.status].has(entry.decision)) return false;
  if (filters.type !== 'all' && entry.entityType !== filters.type) return false;
  if (filters.confidence !== 'all' && entry.confidence !== filters.confidence) return false;
  if (needle === '') return true;
  return entry.originalValue.toLowerCase().includes(needle) || entry.placeholder.toLowerCase().includes(needle);
}

const collator = new Intl.Collator();

export function compareEntries(a: MappingEntry, b: MappingEntry): number {
  return (
    DECISION_RANK[a.decision] - DECISION_RANK[b.decision] ||
    collator.compare(a.entityType, b.entityType) ||
    collator.compare(a.placeholder, b.placeholder)
  );
}

export const sortedEntries = (vault: MappingVault): MappingEntry[] => [...vault.entries].sort(compareEntries);

/** The entries of an ordered list that the filters let through, in that order. */
export function filterEntries(ordered: readonly MappingEntry[], filters: ReviewFilters): MappingEntry[] {
  const needle = searchKey(filters.search);
  return ordered.filter((entry) => matchesFilters(entry, filters, needle));
}

/** The entries the filters let through, in the screen's order. */
export const visibleEntries = (vault: MappingVault, filters: ReviewFilters): MappingEntry[] => filterEntries(sortedEntries(vault), filters);

/** The other written forms of an entry's value that an export replaces too (surname first, initials …). */
export function otherForms(entry: MappingEntry): string[] {
  const known = new Set(entry.variants.map((variant) => variant.trim().toLowerCase()));
  const forms: string[] = [];
  for (const variant of entry.variants) {
    for (const form of writtenForms(entry.entityType, variant)) {
      if (known.has(form.toLowerCase())) continue;
      known.add(form.toLowerCase());
      forms.push(form);
    }
  }
  return forms;
}

const SHOWN_LOCATIONS = 3;

/** Where a value was seen, as a reference into its workbook: "[tb.xlsx]TB!B2 (note)". */
export function locationLine(location: EntryLocation): string {
  if (location.kind === 'fileName') return `${location.file} (file name)`;
  const book = location.file ? `[${location.file}]` : '';
  const place = `${book}${location.sheet ?? ''}${location.cell ? `!${location.cell}` : ''}`;
  return location.kind === 'cell' ? place : `${place} (${location.kind})`;
}

/** The first three locations and, when there are more, "…N more". */
export function locationLines(entry: MappingEntry): string[] {
  const lines = entry.locations.slice(0, SHOWN_LOCATIONS).map(locationLine);
  const more = entry.locations.length - SHOWN_LOCATIONS;
  if (more > 0) lines.push(`…${more} more`);
  return lines;
}

export const initialsCount = (vault: MappingVault) => vault.entries.filter((entry) => entry.reasons.includes(INITIALS_REASON)).length;

/** The confirmation asked before an approved or hand-added entry gets another type. */
export function retypeQuestion(entry: MappingEntry, type: EntityType): string {
  return `"${entry.originalValue}" is already approved as ${entry.placeholder}. Changing the type will assign a NEW placeholder of type ${type}. Continue?`;
}

export const needsRetypeConfirmation = (entry: MappingEntry) => entry.decision === 'approved' || entry.decision === 'manually_added';
