// Damaged and lost files as the user meets them in Chromium against the test host: the
// picker lists a damaged register and one whose file was deleted, each restored by a
// click with the damaged bytes kept; a damaged settings file keeps the chosen storage
// folder through its backup and says so; without a backup the terms ask again, say
// why, and the damaged file is kept before the fresh settings are written.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, writeRegister } from './fixtures';

const session = browserSession('assetdesk', { hostPerTest: true });

const shot = (name: string) => join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, name);

async function open(prepare: (dataDir: string) => void): Promise<Page> {
  const host = await session.startHost();
  prepare(host.dataDir);
  const page = await session.newPage();
  await page.setViewportSize({ width: 1280, height: 860 });
  await page.goto(host.url + '/');
  return page;
}

// A backup as the program writes it: the register's file name in the backups folder.
function writeBackup(dataDir: string, name: string, from: string): string {
  mkdirSync(join(dataDir, 'backups'), { recursive: true });
  const backup = join(dataDir, 'backups', name);
  writeFileSync(backup, readFileSync(from));
  return backup;
}

describe('the picker with damaged and lost registers', () => {
  it('lists a damaged register with its backup and restores it by a click, keeping the damaged bytes', async () => {
    let path = '';
    const damaged = '{"assets": [ {"code": "COMP0001", "na';
    const p = await open((dir) => {
      acceptedConfig(dir);
      path = writeRegister(dir, 'acme', 'Acme Farming', [computer('COMP0001'), computer('COMP0002')]);
      writeBackup(dir, 'acme.json', path);
      writeFileSync(path, damaged);
      writeRegister(dir, 'zeta', 'Zeta Traders', []);
    });
    const row = p.getByRole('button', { name: 'Acme Farming', exact: true });
    await row.waitFor();
    expect(await row.textContent()).toContain('File damaged · backup with 2 assets available · select to restore');
    await p.screenshot({ path: shot('picker-damaged.png') });
    await row.click();
    const dialog = p.getByRole('alertdialog', { name: 'Register file corrupted' });
    await dialog.waitFor();
    expect(await dialog.textContent()).toContain('The damaged file is kept beside the register');
    await dialog.getByRole('button', { name: 'Restore' }).click();
    await p.getByTestId('header-company').getByText('Acme Farming').waitFor();
    expect(readFileSync(`${path}.corrupt`, 'utf8')).toBe(damaged);
    expect(JSON.parse(readFileSync(path, 'utf8')).assets).toHaveLength(2);
  });

  it('lists a register whose file was deleted and brings it back from its backup', async () => {
    let path = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      path = writeRegister(dir, 'lost', 'Lost Holdings', [computer('COMP0001')]);
      writeBackup(dir, 'lost.json', path);
      // Deleted outside the program: the file is gone, its backup is there.
      rmSync(path);
    });
    const row = p.getByRole('button', { name: 'Lost Holdings', exact: true });
    await row.waitFor();
    expect(await row.textContent()).toContain('File missing · backup with 1 asset available · select to restore');
    await row.click();
    const dialog = p.getByRole('alertdialog', { name: 'Register file missing' });
    await dialog.waitFor();
    await dialog.getByRole('button', { name: 'Restore' }).click();
    await p.getByTestId('header-company').getByText('Lost Holdings').waitFor();
    expect(existsSync(path)).toBe(true);
    expect(existsSync(`${path}.corrupt`)).toBe(false);
  });
});

describe('a damaged settings file', () => {
  it('keeps the chosen storage folder through its backup and tells the user', async () => {
    let register = '';
    const p = await open((dir) => {
      const storage = join(dir, 'client files');
      const settings = JSON.stringify({
        defaultCurrency: 'ZAR',
        eulaAccepted: true,
        eulaVersionAccepted: '1.0',
        storageDirectory: storage,
        theme: 'light',
        totalRegistersCreated: 1,
      });
      writeFileSync(join(dir, 'app_config.json.bak'), settings);
      writeFileSync(join(dir, 'app_config.json'), settings.slice(0, 40));
      register = writeRegister(storage, 'acme', 'Acme Farming', [computer('COMP0001')]);
    });
    await p.getByRole('button', { name: 'Acme Farming', exact: true }).waitFor();
    const notice = p.getByRole('status').filter({ hasText: 'Check your settings.' });
    await notice.waitFor();
    expect(await notice.textContent()).toContain('its last good copy was restored');
    await p.screenshot({ path: shot('picker-settings-restored.png') });
    expect(readFileSync(join(session.host.dataDir, 'app_config.json.corrupt'), 'utf8')).toHaveLength(40);
    expect(existsSync(register)).toBe(true);
  });

  it('without a backup asks the terms again, says why, and keeps the damaged file', async () => {
    const damaged = '\u0000\u0000\u0000\u0000 not settings';
    const p = await open((dir) => {
      writeFileSync(join(dir, 'app_config.json'), damaged);
    });
    const notice = p.getByTestId('config-notice');
    await notice.waitFor();
    expect(await notice.textContent()).toContain('no good backup of it was found');
    await p.screenshot({ path: shot('terms-settings-damaged.png') });
    await p.getByRole('checkbox').check();
    await p.getByRole('button', { name: 'Accept & Continue' }).click();
    await p.getByTestId('register-picker').waitFor();
    expect(readFileSync(join(session.host.dataDir, 'app_config.json.corrupt'), 'utf8')).toBe(damaged);
    expect(JSON.parse(readFileSync(join(session.host.dataDir, 'app_config.json'), 'utf8')).eulaAccepted).toBe(true);
  });
});
