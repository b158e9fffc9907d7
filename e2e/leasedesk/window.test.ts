// leasedesk's real window under Xvfb: the window configuration, the workspace made in
// the roaming app data folder on a first start, and a start on an unreadable
// workspace that keeps it as it is.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, type WindowRun, mainWindow, windowIdentity } from '../lib/window';

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

describe('leasedesk window', () => {
  it('opens 1200 x 800 centred, no smaller than 900 x 600, and creates the first workspace', async () => {
    run = await startWindow('leasedesk', { screen: { width: 1280, height: 800 } });
    await run.waitForFile(run.readyFile);
    expect(windowIdentity(run, 'Tolvar Leasedesk')).toEqual(mainWindow({ width: 1280, height: 800 }));
    const workspace = JSON.parse(readFileSync(join(run.dir, 'data', 'com.tolvar.leasedesk', 'tolvar_workspace.json'), 'utf8'));
    expect(workspace.companies.map((c: { name: string }) => c.name)).toEqual(['Default Entity']);
  });

  it('starts on a workspace that cannot be read, keeping it as it is beside its .corrupt copy', async () => {
    const dir = freshDir('leasedesk-window-invalid');
    const data = join(dir, 'data', 'com.tolvar.leasedesk');
    mkdirSync(data, { recursive: true });
    writeFileSync(join(data, 'tolvar_workspace.json'), '{"activeCompanyId": ');
    run = await startWindow('leasedesk', { dir });
    // The page opens (and tells the user); the file is never written over.
    await run.waitForFile(run.readyFile, 20_000);
    expect(readFileSync(join(data, 'tolvar_workspace.json'), 'utf8')).toBe('{"activeCompanyId": ');
    expect(readFileSync(join(data, 'tolvar_workspace.json.corrupt'), 'utf8')).toBe('{"activeCompanyId": ');
  });
});
