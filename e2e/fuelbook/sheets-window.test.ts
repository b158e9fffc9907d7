// The weekly sheets screen in fuelbook's real window under Xvfb, worked by key presses
// through the X server: generate TA1's sheet for this week and print it once; the
// window's opener records prints/<sheet id>.html and the file on disk is the sheet.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { claimFixture } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { isoWeekOf } from '../../apps/fuelbook/web/src/lib/model/isoWeeks';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { startWindow, windowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';
import { openFromWindowMenu, WATCHER_SCRIPT } from './support/windowMenu';

let run: WindowRun | undefined;
let keys: WindowKeys;
let data: string;
let record: string;
let entityId: string;

// The company (tank TA1, no sheets yet) is saved through the test host on the window's own data folder.
async function seedCompany(folder: string): Promise<string> {
  const host = await startTesthost('fuelbook', {}, { dataDir: folder });
  try {
    const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
    const saved = await host.invoke('save_diesel_document', {
      entityId: loaded.workspace.activeEntityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false,
      document: { ...claimFixture(), sheets: [] },
    });
    expect(saved.ok).toBe(true);
    return loaded.workspace.activeEntityId;
  } finally {
    await host.stop();
  }
}

beforeAll(async () => {
  const dir = freshDir('fuelbook-window-sheets');
  data = join(dir, 'data', 'com.tolvar.fuelbook');
  record = join(dir, 'record.jsonl');
  entityId = await seedCompany(data);
  run = await startWindow('fuelbook', {
    dir, screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: WATCHER_SCRIPT, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
  keys = windowKeys(run, record);
  await focusPage(keys, await windowArea(run.display, 'Tolvar Fuelbook'));
}, patience(180_000));

afterAll(async () => {
  await run?.stop();
});

const recorded = () => readFileSync(record, 'utf8').split('\n').slice(0, -1).filter(Boolean).map((l) => JSON.parse(l) as Record<string, unknown>);
const onDisk = () => JSON.parse(readFileSync(join(data, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument;

describe('weekly sheets in the real window', () => {
  it('opens the print preview of the generated sheet once', async () => {
    const week = isoWeekOf(new Date().toISOString().slice(0, 10));
    await keys.textShown('Dashboard', 90_000);
    await openFromWindowMenu(keys, 'sheets');
    await keys.textShown('No sheets yet.', 90_000);
    await keys.tabTo('Generate week sheet');
    await keys.key('Return');
    const generated = await keys.textShown(`Generated sheet-${week}-TA1-`);
    const sheetId = new RegExp(`Generated (sheet-${week}-TA1-[0-9a-z]+) \\(3 pages\\)\\.`).exec(generated.text)![1]!;
    await keys.tabTo(`Print / PDF ${sheetId}`);
    await keys.key('Return');
    const printed = await keys.textShown('Opened in your browser. Use the print dialog (⌘P) and Save as PDF, Landscape A4.');
    // The keyboard is back on the sheet's print button.
    await keys.lookUntil((now) => now.n > printed.n && now.focus === `Print / PDF ${sheetId}`, 'the print button focused');
    const printFile = join(data, 'prints', `${sheetId}.html`);
    expect(recorded().filter((e) => e.kind === 'open_path')).toEqual([{ kind: 'open_path', path: printFile }]);
    expect(existsSync(printFile)).toBe(true);
    expect(readFileSync(printFile, 'utf8')).toContain(`<title>KARO-TA1-${week}</title>`);
    await expect.poll(() => onDisk().sheets.map((s) => [s.id, s.status]), { timeout: patience(20_000) }).toEqual([[sheetId, 'Printed']]);
    const folder = process.env.TOLVAR_SCREENSHOTS;
    if (folder) writeFileSync(join(folder, 'fuelbook-sheets-window.png'), readFileSync(run!.screenshot('printed')));
  }, patience(240_000));
});
