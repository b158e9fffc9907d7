// leasedesk on a data folder that cannot be written (a small file system of its own,
// mounted read-only): it starts, shows its companies, says so in a banner, and a
// change is refused while every stored file keeps its bytes.
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';

const root = process.getuid?.() === 0;
const folder = freshDir('leasedesk-read-only');
let browser: Browser;

// Every file below the folder with its bytes.
function files(): Record<string, string> {
  const names = readdirSync(folder, { recursive: true, encoding: 'utf8' }).sort();
  return Object.fromEntries(names.map((n) => [n, (() => { try { return readFileSync(join(folder, n), 'base64'); } catch { return 'folder'; } })()]));
}

// The test host on `folder` (a later --data-dir wins over the fresh one the helper names).
function hostOnFolder(): Promise<Testhost> {
  return startTesthost('leasedesk', { TZ: 'UTC', LEASEDESK_FOLDER: folder }, { wrap: ['sh', '-c', 'exec "$@" --data-dir "$LEASEDESK_FOLDER"', 'sh'] });
}

beforeAll(async () => {
  if (!root) return;
  execFileSync('mount', ['-t', 'tmpfs', '-o', 'size=4m', 'tmpfs', folder]);
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  if (root) execFileSync('umount', ['-l', folder]);
  rmSync(folder, { recursive: true, force: true });
});

it.skipIf(!root)('starts on a read-only folder with a banner and refuses changes', async () => {
  const first = await hostOnFolder();
  const created = await first.invoke('create_company', { name: 'Karoo Logistics', framework: 'fullIfrs', financialYearEndMonth: 2 });
  expect(created.ok).toBe(true);
  await first.stop();
  execFileSync('mount', ['-o', 'remount,ro', folder]);
  const before = files();

  const host = await hostOnFolder();
  try {
    const recovery = await host.invoke('get_store_recovery');
    expect(recovery).toMatchObject({ ok: true, value: { problems: [], readOnly: expect.stringContaining('read-only') } });
    const page = await browser.context.newPage();
    await page.goto(host.url + '/');
    const banner = page.getByTestId('read-only-banner');
    await banner.waitFor();
    expect(await banner.textContent()).toBe(
      'The data folder is read-only. Your leases and companies are shown, but no change can be saved until the folder can be written again.',
    );
    await page.getByRole('button', { name: 'Karoo Logistics', exact: true }).waitFor();
    const refused = await host.invoke('create_company', { name: 'Another', framework: 'fullIfrs', financialYearEndMonth: 2 });
    expect(refused.ok).toBe(false);
    expect(JSON.stringify(refused.error)).toContain('Read-only file system');
    await page.close();
  } finally {
    await host.stop();
  }
  expect(files()).toEqual(before);
});
