// Removing a company once in fuelbook's real window under Xvfb, by the keyboard: a
// second company with a returned weekly-sheet PDF is removed from the Company page
// through "Backup & remove…", the window's own confirmation and its save dialog (both
// answered from TOLVAR_TEST_DIALOGS and recorded). The retention workbook is built and
// proved by the window's own web engine, saved where the dialog said, and proved once
// more by the native removal before the company's folder goes.
import { copyFileSync, existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { RETENTION_WORKBOOK_SHEET_NAMES } from '../../apps/fuelbook/web/src/lib/retention/retentionWorkbook';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { startWindow, windowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys } from '../lib/windowKeys';
import { readBackup, SECOND, SECOND_NAME, twoCompanies, type Workspace } from './support/removalCompanies';
import { openFromWindowMenu, WATCHER_SCRIPT } from './support/windowMenu';

let run: WindowRun | undefined;
afterAll(async () => {
  await run?.stop();
});

const recorded = (record: string) =>
  readFileSync(record, 'utf8').split('\n').slice(0, -1).filter(Boolean).map((l) => JSON.parse(l) as Record<string, unknown>)
    .filter((e) => e.kind !== 'message');

describe('company removal in the real window', () => {
  it('confirms, saves the backup through the save dialog and removes only that company', async () => {
    const dir = freshDir('fuelbook-removal-window');
    const data = join(dir, 'data', 'com.tolvar.fuelbook');
    mkdirSync(data, { recursive: true });
    const host = await startTesthost('fuelbook', {}, { dataDir: data });
    const { first, pdfs } = await twoCompanies(host, ['2026-W12']);
    await host.stop();
    const before = JSON.parse(readFileSync(join(data, 'workspace.json'), 'utf8')) as Workspace;

    const record = join(dir, 'record.jsonl');
    const target = join(dir, 'backups', 'Rietvlei backup.xlsx');
    mkdirSync(join(dir, 'backups'));
    run = await startWindow('fuelbook', {
      dir, env: { TOLVAR_TEST_PAGE_SCRIPT: WATCHER_SCRIPT, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([true, target]) },
    });
    const keys = windowKeys(run, record);
    await keys.textShown('Dashboard', 90_000);
    await focusPage(keys, await windowArea(run.display, 'Tolvar Fuelbook'));
    await openFromWindowMenu(keys, 'company');
    await keys.textShown(SECOND_NAME, 30_000);
    // The second company's row: its "Open", then its "Backup & remove…".
    await keys.tabTo('Open');
    await keys.key('Tab');
    expect((await keys.look()).focus).toBe('Backup & remove…');
    await keys.key('Return');
    await keys.textShown(`Company removed only after the complete Excel backup was saved to ${target}.`, 180_000);
    const shot = run.screenshot('removed');
    const folder = process.env.TOLVAR_SCREENSHOTS;
    if (folder) copyFileSync(shot, join(folder, 'fuelbook-removal-window.png'));

    const asked = recorded(record);
    expect(asked.map((e) => e.kind)).toEqual(['confirm', 'save_dialog']);
    expect(asked[0]!.message).toMatch(/^Remove "Rietvlei Citrus Boerdery" from this computer\?/);
    expect(asked[0]!.answer).toBe(true);
    expect(asked[1]).toMatchObject({ answer: target, defaultPath: expect.stringMatching(/^Diesel-Company-Retention-Rietvlei-Citrus-Boerdery-\d{4}-\d{2}-\d{2}\.xlsx$/) });

    const after = JSON.parse(readFileSync(join(data, 'workspace.json'), 'utf8')) as Workspace;
    expect(after.revision).toBe(before.revision + 1);
    expect(after.activeEntityId).toBe(first);
    expect(after.entities.map((e) => e.id)).toEqual([first]);
    expect(existsSync(join(data, 'entities', SECOND))).toBe(false);
    expect(existsSync(join(data, 'entities', first, 'document.json'))).toBe(true);
    expect((await keys.look()).text).not.toContain(SECOND_NAME);

    const backup = readBackup(target);
    expect(backup.sheets).toEqual([...RETENTION_WORKBOOK_SHEET_NAMES]);
    expect((JSON.parse(backup.document) as DieselDocument).business.name).toBe(SECOND_NAME);
    const [path, bytes] = Object.entries(pdfs)[0]!;
    expect(Object.keys(backup.files).sort()).toEqual(['document.json.bak', path]);
    expect(Buffer.from(backup.files[path]!, 'base64').equals(Buffer.from(bytes))).toBe(true);
  }, patience(360_000));
});
