// A damaged register at start-up, as the user meets it in Chromium against the test
// host: the window says what is wrong and names the newest good backup, "Not now"
// changes nothing, and Restore (keyboard only) brings the register back while the
// damaged bytes stay in lease_register.json.corrupt.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { leaseInputFor, startLeasedeskOn, type Host } from '../lib/leasedesk';
import { freshDir } from '../lib/paths';

const DAMAGED = '{"leases": [ {"id": "lease-1", truncated';

async function started(dataDir: string): Promise<Host> {
  const outcome = await startLeasedeskOn(dataDir);
  if (!('host' in outcome)) throw new Error(`leasedesk-testhost ended: ${outcome.exitCode} ${outcome.output}`);
  return outcome.host;
}

async function value(host: Host, command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

describe('leasedesk start-up recovery in the page', () => {
  let browser: Browser;
  let host: Host | undefined;
  const dataDir = freshDir('leasedesk-recovery');
  let goodRegister = '';
  let backupName = '';

  beforeAll(async () => {
    browser = await launchChromium();
    // One good session: a saved lease, then a second start that backs the register up.
    const first = await started(dataDir);
    const workspace = await value(first, 'get_companies');
    await value(first, 'save_lease', {
      request: { id: null, activeCompanyId: workspace.activeCompanyId, input: leaseInputFor('REC-001') },
    });
    await first.stop();
    const second = await started(dataDir);
    await second.stop();
    goodRegister = readFileSync(join(dataDir, 'lease_register.json'), 'utf8');
    backupName = readdirSync(join(dataDir, 'backups')).filter((n) => n.startsWith('register_backup_')).sort().at(-1)!;
    writeFileSync(join(dataDir, 'lease_register.json'), DAMAGED);
  });
  afterAll(async () => {
    await Promise.all([browser?.close(), host?.stop()]);
  });

  it('names the damage and the newest good backup, and restores only when asked', async () => {
    host = await started(dataDir);
    const page = await browser.context.newPage();
    await page.goto(host.url + '/');
    const dialog = page.getByRole('alertdialog', { name: 'Your saved files need attention' });
    await dialog.waitFor();
    await expect(dialog.textContent()).resolves.toContain('The lease register could not be read: Lease portfolio contains invalid JSON');
    await expect(dialog.textContent()).resolves.toContain(`The newest good backup is ${backupName}.`);
    await page.screenshot({ path: join(dataDir, 'recovery-prompt.png') });

    // "Not now": the prompt goes, nothing on disk changes.
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).toBe(DAMAGED);

    // Next time the page opens it asks again; Restore is focused and Enter agrees.
    await page.reload();
    await dialog.waitFor();
    const restore = page.getByRole('button', { name: `Restore the register from ${backupName}` });
    await expect(restore.evaluate((b) => b === document.activeElement)).resolves.toBe(true);
    await page.keyboard.press('Enter');
    // The prompt stays until the restored page loads afresh, which asks again and finds nothing.
    await dialog.waitFor({ state: 'detached' });
    await page.getByTestId('entity-picker-page').waitFor();
    expect(readFileSync(join(dataDir, 'lease_register.json'), 'utf8')).toBe(goodRegister);
    expect(readFileSync(join(dataDir, 'lease_register.json.corrupt'), 'utf8')).toBe(DAMAGED);
    const view = await value(host, 'get_leases');
    expect(view.leases.map((l: any) => l.input.contract.leaseNumber)).toEqual(['REC-001']);
    await page.close();
  });
});
