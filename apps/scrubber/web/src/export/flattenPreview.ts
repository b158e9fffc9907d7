// The Export screen's count of the formula cells an export will flatten. Counting loads
// a workbook whole (seconds, and a heap of hundreds of megabytes, for a ledger of
// 200,000 cells), so each workbook's flattened cells are kept with what they were
// counted from: the file's content and the approved values. The screen shown again, or
// drawn again after a change that leaves both as they were, reads each file for its
// digest and loads none; a workbook changed on disk or a value approved or undone is
// counted again. One workbook is loaded at a time.
import { readFileBytes } from '../lib/nativeCommands.ts';
import { timed } from '../lib/timed.ts';
import type { ProjectSession } from '../project/projectOperations.ts';
import { replacementRules } from '../vault/vaultStats.ts';
import { flattenedCells, inspectWorkbookForExport, previewOfCells, type FlattenPreview } from './inspect.ts';
import { buildReplacer, type Replacer } from './replacer.ts';

interface Counted {
  /** The file's name, the digest of its content and the rules the cells were counted with. */
  key: string;
  cells: Promise<Map<string, boolean>>;
}

/** The last count of each source workbook, by its path. */
const counted = new Map<string, Counted>();

async function digestOf(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes as Uint8Array<ArrayBuffer>));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

export async function previewFlatten(project: ProjectSession): Promise<FlattenPreview> {
  const rules = replacementRules(project.vault);
  const rulesKey = JSON.stringify(rules);
  let replacer: Replacer | undefined;
  const readable = project.files.filter((file) => file.status !== 'error');
  const paths = new Set(readable.map((file) => file.path));
  for (const path of counted.keys()) if (!paths.has(path)) counted.delete(path);
  const all = new Map<string, boolean>();
  for (const file of readable) {
    const bytes = await readFileBytes(file.path);
    const key = JSON.stringify([file.fileName, await digestOf(bytes), rulesKey]);
    let entry = counted.get(file.path);
    if (entry?.key !== key) {
      const using = (replacer ??= buildReplacer(rules));
      const cells = timed('flatten preview', async () => flattenedCells(await inspectWorkbookForExport(bytes, file.fileName, using)));
      const fresh: Counted = { key, cells };
      counted.set(file.path, fresh);
      // A failed count is not kept: the next showing tries again.
      cells.catch(() => counted.get(file.path) === fresh && counted.delete(file.path));
      entry = fresh;
    }
    for (const [cell, numeric] of await entry.cells) all.set(cell, (all.get(cell) ?? false) || numeric);
  }
  return previewOfCells(all);
}
