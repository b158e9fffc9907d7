// A saved workbook whose file was damaged, and one whose file went missing, each with a
// good backup: the startup list names both and restores one with a click; the page
// says the older save is open, and the damaged bytes stay beside the workbook.
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import { browserSession } from '../lib/session';

const session = browserSession('taxdesk');

const workbooksDir = () => join(session.host.dataDir, 'Workbooks');
const shot = async (page: Page, name: string) => {
  if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, `${name}.png`), fullPage: true });
};

async function savedTwice(companyName: string): Promise<string> {
  const workbook = { ...createDemoWorkbook(), companyName };
  const created = await session.host.invoke('create_tax_workbook', { request: { entityName: companyName, workbook } });
  expect(created.ok).toBe(true);
  const id = (created.value as { id: string }).id;
  const saved = await session.host.invoke('save_tax_workbook', { request: { id, workbook } });
  expect(saved.ok).toBe(true);
  return id;
}

describe('recovering saved workbooks', () => {
  it('lists a damaged and a missing workbook by name and restores the damaged one by a click', async () => {
    const damagedId = await savedTwice('Damaged Farms (Pty) Ltd');
    const missingId = await savedTwice('Missing Traders CC');
    const damagedFile = join(workbooksDir(), `${damagedId}.taxworkbook.json`);
    const damagedBytes = readFileSync(damagedFile, 'utf8').slice(0, 200);
    writeFileSync(damagedFile, damagedBytes);
    rmSync(join(workbooksDir(), `${missingId}.taxworkbook.json`));

    const page = await session.browser.context.newPage();
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(session.host.url);
    const problems = page.getByRole('list', { name: 'Saved workbooks that could not be read' });
    await problems.waitFor();
    await expect.poll(() => problems.getByRole('listitem').count()).toBe(2);
    const text = await problems.innerText();
    expect(text).toContain('Damaged Farms (Pty) Ltd');
    expect(text).toContain(`${damagedId}.taxworkbook.json is damaged.`);
    expect(text).toContain('Missing Traders CC');
    expect(text).toContain(`${missingId}.taxworkbook.json is missing.`);
    await shot(page, 'startup-unreadable');

    await page.getByRole('button', { name: /^Restore the backup of Damaged Farms/ }).click();
    const notice = page.getByRole('alert').filter({ hasText: 'Restored from the backup.' });
    await notice.waitFor();
    expect(await notice.innerText()).toContain(`Tax workbook '${damagedId}' was damaged; restored the last valid backup`);
    await page.getByRole('button', { name: 'Current Tax' }).waitFor();
    await shot(page, 'restored-notice');
    expect(readFileSync(`${damagedFile}.corrupt`, 'utf8')).toBe(damagedBytes);
    expect(JSON.parse(readFileSync(damagedFile, 'utf8')).entityName).toBe('Damaged Farms (Pty) Ltd');

    await notice.getByRole('button', { name: 'Dismiss' }).click();
    await expect.poll(() => page.getByText('Restored from the backup.').count()).toBe(0);
    expect(existsSync(join(workbooksDir(), `${missingId}.taxworkbook.json`))).toBe(false);
    await page.close();
  });
});
