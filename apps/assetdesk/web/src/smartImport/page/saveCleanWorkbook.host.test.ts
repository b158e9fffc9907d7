// @vitest-environment node
// The clean workbook saved through the real save dialog and byte write of a running
// assetdesk-testhost: a save, a quiet cancel, and a write that fails with its sentence.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../../../../../../e2e/lib/paths';
import { bridgeToTesthost, releaseTesthostBridge, startTesthost, type Testhost } from '../../../../../../e2e/lib/testhost';
import { cleanWorkbookFileName, saveCleanWorkbook } from './saveCleanWorkbook.ts';

let host: Testhost;
let out: string;
beforeAll(async () => {
  host = await startTesthost('assetdesk');
  bridgeToTesthost(host);
  out = freshDir('assetdesk-clean-save');
});
afterAll(async () => {
  releaseTesthostBridge();
  await host?.stop();
});

const BYTES = new Uint8Array([80, 75, 3, 4, 0, 255, 7]);

describe('saving the clean workbook', () => {
  it('names the file after the source', () => {
    expect(cleanWorkbookFileName('messy.xlsx')).toBe('messy_tolvar_clean_template.xlsx');
    expect(cleanWorkbookFileName('Register 2026.XLSX')).toBe('Register 2026_tolvar_clean_template.xlsx');
    expect(cleanWorkbookFileName(null)).toBe('tolvar_clean_import_template.xlsx');
  });

  it('writes the bytes to the chosen path, and a cancel writes nothing', async () => {
    const target = join(out, 'clean.xlsx');
    await host.queueDialogAnswers([target, null]);
    expect(await saveCleanWorkbook('messy.xlsx', BYTES)).toEqual({ kind: 'saved', path: target });
    expect(new Uint8Array(readFileSync(target))).toEqual(BYTES);
    expect(await saveCleanWorkbook('messy.xlsx', BYTES)).toEqual({ kind: 'cancelled' });
    const dialogs = (await host.opened()).filter((o) => o.kind === 'save_dialog');
    expect(dialogs[0]).toMatchObject({ title: 'Download Clean Tolvar Import Template', defaultPath: 'messy_tolvar_clean_template.xlsx' });
  });

  it('reports a failed write with the native sentence and claims no save', async () => {
    const blocker = join(out, 'not-a-folder');
    writeFileSync(blocker, 'a file where a folder should be');
    const target = join(blocker, 'clean.xlsx');
    await host.queueDialogAnswers([target]);
    const outcome = await saveCleanWorkbook('messy.xlsx', BYTES);
    expect(outcome).toEqual({ kind: 'failed', message: 'Cannot create directory: Not a directory' });
    expect(existsSync(target)).toBe(false);
  });
});
