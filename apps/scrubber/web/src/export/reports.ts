// The two run reports: the safe one without original values, written beside the
// outputs, and the detailed one with them, only ever written sealed.
import type { ScanWarning } from '../project/projectFile.ts';
import type { EntityType } from '../vault/entityTypes.ts';
import type { MappingVault } from '../vault/mappingVault.ts';
import { activeEntries, vaultStats } from '../vault/vaultStats.ts';
import { JsonSequence } from '../lib/jsonPieces.ts';
import type { Replacer } from './replacer.ts';

export const DISCLAIMERS = [
  'Tolvar Scrubber is a local pseudonymisation/sanitization tool intended to reduce confidentiality risk before using AI services. It does not guarantee POPIA compliance, legal compliance, or complete anonymisation.',
  'Review all sanitized output before uploading it to any cloud AI service. You remain responsible for complying with applicable laws, professional standards, client agreements, and firm policies.',
  'The local mapping vault can re-identify sanitized data. It stays on this machine and must be protected.',
] as const;

export interface ReportFile {
  originalFileName: string;
  sanitizedFileName: string;
  replacements: number;
  warnings: ScanWarning[];
}

export interface ReportRun {
  projectName: string;
  appVersion: string;
  runAt: string;
  files: ReportFile[];
  outputs: { xlsx: string[]; csv: string[]; aiExport: string[] };
  vault: MappingVault;
  replacer: Replacer;
}

function entityCounts(vault: MappingVault): Partial<Record<EntityType, number>> {
  const counts: Partial<Record<EntityType, number>> = {};
  for (const entry of activeEntries(vault)) counts[entry.entityType] = (counts[entry.entityType] ?? 0) + 1;
  return counts;
}

const totalReplacements = (run: ReportRun) => run.files.reduce((sum, file) => sum + file.replacements, 0);

export function buildSafeReport(run: ReportRun) {
  const stats = vaultStats(run.vault);
  return {
    reportKind: 'safe',
    tool: `Tolvar Scrubber v${run.appVersion}`,
    projectName: run.replacer.apply(run.projectName).text,
    runAt: run.runAt,
    appVersion: run.appVersion,
    filesProcessed: run.files.length,
    outputFiles: run.outputs,
    totalReplacements: totalReplacements(run),
    entityCounts: entityCounts(run.vault),
    approvedMappings: stats.approved,
    ignoredItems: stats.ignored,
    confirmedFalsePositives: stats.falsePositive,
    pendingItems: stats.pending,
    lowConfidenceItems: stats.lowConfidence,
    warnings: run.files.flatMap((file) => file.warnings.map((w) => run.replacer.apply(w.message).text)),
    disclaimers: [...DISCLAIMERS],
  };
}

/**
 * The detailed report, for sealing. Its long lists (the entries, the ignored values,
 * every warning) are drawn from the run as they are written (jsonTextPieces), not
 * gathered first; JSON.stringify writes the same report whole.
 */
export function buildDetailedReport(run: ReportRun) {
  const writtenForms = run.replacer.writtenFormsFound();
  const entries = run.vault.entries;
  return {
    reportKind: 'detailed',
    sensitivity: 'SENSITIVE - contains original values. Keep inside the project folder.',
    tool: `Tolvar Scrubber v${run.appVersion}`,
    projectName: run.projectName,
    runAt: run.runAt,
    appVersion: run.appVersion,
    files: run.files,
    outputFiles: run.outputs,
    totalReplacements: totalReplacements(run),
    entityCounts: entityCounts(run.vault),
    entries: new JsonSequence(function* () {
      for (const e of entries) {
        yield {
          placeholder: e.placeholder,
          entityType: e.entityType,
          originalValue: e.originalValue,
          variants: e.variants,
          decision: e.decision,
          confidence: e.confidence,
          occurrences: e.occurrences,
          notes: e.notes,
          // Where the outputs held the value written another way, the ways it was written.
          replacedWrittenAs: writtenForms.get(e.placeholder) ?? [],
          locations: e.locations.map((l) => ({ file: l.file, sheet: l.sheet, cell: l.cell, kind: l.kind })),
        };
      }
    }),
    ignoredValues: new JsonSequence(function* () {
      for (const e of entries) if (e.decision === 'ignored') yield e.originalValue;
    }),
    warnings: new JsonSequence(function* () {
      for (const file of run.files) yield* file.warnings;
    }),
    disclaimers: [...DISCLAIMERS],
  };
}
