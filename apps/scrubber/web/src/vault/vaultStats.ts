// What the vault's decisions add up to: the entries an export replaces, the counts the
// screens show, and the gate that blocks an export while any value is unresolved.
import type { EntityType } from './entityTypes.ts';
import type { MappingEntry, MappingVault } from './mappingVault.ts';

export const isActive = (entry: MappingEntry) => entry.decision === 'approved' || entry.decision === 'manually_added';
const isResolved = (entry: MappingEntry) => isActive(entry) || entry.decision === 'false_positive';

/** The entries an export replaces, in vault order. */
export function activeEntries(vault: MappingVault): MappingEntry[] {
  return vault.entries.filter(isActive);
}

export interface ReplacementRule {
  placeholder: string;
  entityType: EntityType;
  variants: string[];
}

export function replacementRules(vault: MappingVault): ReplacementRule[] {
  return activeEntries(vault).map((entry) => ({
    placeholder: entry.placeholder,
    entityType: entry.entityType,
    variants: [...entry.variants],
  }));
}

export interface VaultStats {
  total: number;
  pending: number;
  approved: number;
  ignored: number;
  falsePositive: number;
  unresolved: number;
  lowConfidence: number;
}

export function vaultStats(vault: MappingVault): VaultStats {
  const count = (test: (entry: MappingEntry) => boolean) => vault.entries.filter(test).length;
  return {
    total: vault.entries.length,
    pending: count((e) => e.decision === 'pending'),
    approved: count(isActive),
    ignored: count((e) => e.decision === 'ignored'),
    falsePositive: count((e) => e.decision === 'false_positive'),
    unresolved: count((e) => !isResolved(e)),
    lowConfidence: count((e) => e.confidence === 'low'),
  };
}

export interface ExportGate {
  allowed: boolean;
  unresolved: MappingEntry[];
  categories: { entityType: EntityType; count: number }[];
}

export function exportGate(vault: MappingVault): ExportGate {
  const unresolved = vault.entries.filter((entry) => !isResolved(entry));
  const counts = new Map<EntityType, number>();
  for (const entry of unresolved) counts.set(entry.entityType, (counts.get(entry.entityType) ?? 0) + 1);
  const categories = [...counts]
    .map(([entityType, count]) => ({ entityType, count }))
    .sort((a, b) => b.count - a.count || a.entityType.localeCompare(b.entityType));
  return { allowed: unresolved.length === 0, unresolved, categories };
}

/** Throws the gate's sentence while any value is unresolved. */
export function requireExportAllowed(vault: MappingVault): void {
  const gate = exportGate(vault);
  if (gate.allowed) return;
  const categories = gate.categories.map((c) => `${c.entityType}: ${c.count}`).join(', ');
  throw new Error(
    `Sanitized export is blocked because ${gate.unresolved.length} detected value(s) are unresolved (${categories}). ` +
      'Approve a replacement, edit its replacement, or explicitly confirm it as a false positive.',
  );
}
