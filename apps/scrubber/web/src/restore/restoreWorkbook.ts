// Re-identification of a returned workbook: the original value put back wherever an
// exact, known placeholder stands in a plain text cell. Formulas are never rewritten;
// unknown placeholders and those inside formulas are only counted for the reviewer.
// The copy is private: it goes beside the vault, created readable by the owner alone.
import ExcelJS from 'exceljs';
import { createDirAll, readFileBytes, writeFileBytes } from '../lib/nativeCommands.ts';
import { resolveCollision } from '../export/collisions.ts';
import { boundProject } from '../export/projectBinding.ts';
import { baseName, joinPath } from '../project/paths.ts';
import type { ProjectSession } from '../project/projectOperations.ts';
import type { MappingEntry } from '../vault/mappingVault.ts';
import { activeEntries } from '../vault/vaultStats.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';

export type RestoreStatus = 'exact' | 'unknown' | 'formula';

export interface RestoreFinding {
  placeholder: string;
  status: RestoreStatus;
}

const TOKEN = /(?<![A-Za-z0-9])([A-Za-z][A-Za-z0-9]*-\d{4,})(?![A-Za-z0-9])/g;
const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

export async function restoreWorkbook(
  bytes: Uint8Array,
  entries: readonly MappingEntry[],
): Promise<{ data: Uint8Array; findings: RestoreFinding[]; restored: number }> {
  const workbook: ExcelJS.Workbook = await loadWorkbook(bytes);
  const byPlaceholder = new Map(entries.map((entry) => [entry.placeholder, entry]));
  const findings: RestoreFinding[] = [];
  const seen = new Set<string>();
  const record = (placeholder: string, status: RestoreStatus) => {
    const key = `${status}\u0000${placeholder}`;
    if (seen.has(key)) return;
    seen.add(key);
    findings.push({ placeholder, status });
  };
  let restored = 0;
  for (const sheet of workbook.worksheets) {
    sheet.eachRow({ includeEmpty: false }, (row) => {
      row.eachCell({ includeEmpty: false }, (cell) => {
        if (cell.type === ExcelJS.ValueType.Formula) {
          for (const match of (cell.formula ?? '').matchAll(TOKEN)) record(match[1]!, 'formula');
          return;
        }
        const value = cell.value;
        if (typeof value !== 'string') return;
        let text = value;
        for (const match of value.matchAll(TOKEN)) {
          const token = match[1]!;
          const entry = byPlaceholder.get(token);
          if (!entry) {
            record(token, 'unknown');
            continue;
          }
          const exact = new RegExp(`(?<![A-Za-z0-9])${escapeRegExp(token)}(?![A-Za-z0-9])`, 'g');
          // A function as the replacement inserts the value literally ("$&" and the like stay as written).
          text = text.replace(exact, () => entry.originalValue);
          record(token, 'exact');
          restored++;
        }
        if (text !== value) cell.value = text;
      });
    });
  }
  const written = await workbook.xlsx.writeBuffer();
  return { data: new Uint8Array(written as ArrayBuffer), findings, restored };
}

export interface RestoreResult {
  outputFile: string;
  restored: number;
  findings: RestoreFinding[];
}

export const OTHER_PROJECT =
  'This workbook was sanitized in another project. Open the project it was exported from to restore its original names; nothing was written.';

/**
 * Restores into a private copy beside the vault (never into the shared output folder).
 * A workbook bound to another project is refused; one that carries no binding (saved
 * by a program that drops custom properties) is restored by its placeholders alone.
 */
export async function restoreOriginalNames(project: ProjectSession, path: string): Promise<RestoreResult> {
  const bytes = await readFileBytes(path);
  const bound = await boundProject(bytes);
  if (bound !== null && bound !== project.meta.projectId) throw new Error(OTHER_PROJECT);
  const result = await restoreWorkbook(bytes, activeEntries(project.vault));
  const folder = project.paths.restoredDir;
  await createDirAll(folder);
  const target = await resolveCollision(joinPath(folder, `${baseName(path).replace(/\.xlsx$/i, '')}.re-identified.xlsx`), 'version');
  await writeFileBytes(target, result.data, false);
  return { outputFile: target, restored: result.restored, findings: result.findings };
}

export function restoreMessage(result: RestoreResult): string {
  const review = result.findings.filter((f) => f.status === 'unknown' || f.status === 'formula').length;
  return `${result.restored} exact restoration(s) written to ${result.outputFile}. ${review} item(s) require review; formulas and unknown placeholders were not changed.`;
}
