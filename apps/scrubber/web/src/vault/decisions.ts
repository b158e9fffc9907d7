// The reviewer's operations on one entry, by id. Each sets the entry's and the
// vault's updatedAt; a refusal leaves the vault unchanged.
import { newEntryId } from '../lib/ids.ts';
import { entryKey, type EntityType } from './entityTypes.ts';
import {
  findEntry,
  isPlaceholderShape,
  nextPlaceholder,
  nowIso,
  type MappingEntry,
  type MappingVault,
} from './mappingVault.ts';

export const MANUAL_REASON = 'manually added';
export const FALSE_POSITIVE_NOTE = 'Confirmed false positive by the reviewer; original value intentionally retained.';

function touched(vault: MappingVault, entry: MappingEntry): MappingEntry {
  const now = nowIso();
  entry.updatedAt = now;
  vault.updatedAt = now;
  return entry;
}

export function approveEntry(vault: MappingVault, id: string): MappingEntry {
  const entry = findEntry(vault, id);
  entry.decision = 'approved';
  return touched(vault, entry);
}

export function confirmFalsePositive(vault: MappingVault, id: string): MappingEntry {
  const entry = findEntry(vault, id);
  entry.decision = 'false_positive';
  entry.notes.push(FALSE_POSITIVE_NOTE);
  return touched(vault, entry);
}

/** Back to where the entry began: "manually_added" for a value added by hand, else "pending". */
export function resetDecision(vault: MappingVault, id: string): MappingEntry {
  const entry = findEntry(vault, id);
  entry.decision = entry.reasons.includes(MANUAL_REASON) ? 'manually_added' : 'pending';
  return touched(vault, entry);
}

/** A new type and a fresh placeholder of it; the decision and the key stay. */
export function changeEntryType(vault: MappingVault, id: string, type: EntityType): MappingEntry {
  const entry = findEntry(vault, id);
  if (entry.entityType === type) return entry;
  const oldType = entry.entityType;
  const oldPlaceholder = entry.placeholder;
  entry.entityType = type;
  entry.placeholder = nextPlaceholder(vault, type);
  entry.notes.push(`Type changed ${oldType} -> ${type}; placeholder ${oldPlaceholder} -> ${entry.placeholder}.`);
  return touched(vault, entry);
}

export function editPlaceholder(vault: MappingVault, id: string, text: string): MappingEntry {
  const entry = findEntry(vault, id);
  const placeholder = text.trim();
  if (!isPlaceholderShape(placeholder)) {
    throw new Error('Placeholder must look like "Type-0001" (letters, then dash, then digits).');
  }
  if (vault.entries.some((other) => other !== entry && other.placeholder === placeholder)) {
    throw new Error(`Placeholder ${placeholder} is already used for another value.`);
  }
  entry.placeholder = placeholder;
  return touched(vault, entry);
}

/** A value the reviewer adds by hand; merges into the entry of the same key when there is one. */
export function addManualMapping(vault: MappingVault, value: string, type: EntityType): MappingEntry {
  const trimmed = value.trim();
  if (trimmed.length < 2) throw new Error('Value is too short to map.');
  const key = entryKey(type, trimmed);
  const known = vault.entries.find((entry) => entry.normalizedKey === key);
  if (known) {
    if (!known.variants.includes(trimmed)) known.variants.push(trimmed);
    if (known.decision === 'ignored') known.decision = 'manually_added';
    known.updatedAt = nowIso();
    return known;
  }
  const now = nowIso();
  const entry: MappingEntry = {
    id: newEntryId(),
    originalValue: trimmed,
    variants: [trimmed],
    normalizedKey: key,
    entityType: type,
    placeholder: nextPlaceholder(vault, type),
    confidence: 'high',
    decision: 'manually_added',
    occurrences: 0,
    locations: [],
    notes: [],
    reasons: [MANUAL_REASON],
    createdAt: now,
    updatedAt: now,
  };
  vault.entries.push(entry);
  vault.updatedAt = now;
  return entry;
}
