// The dashboard, depreciation and WIP pages of an open register in Chromium against
// the test host: the donut's slices, a projection year with its export, deferred tax
// held back, and a WIP transfer and cancellation written to the file.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, today, writeRegister } from './fixtures';

const session = browserSession('assetdesk', { hostPerTest: true });

async function openRegister(assets: object[]): Promise<{ p: Page; path: string }> {
  const host = await session.startHost();
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, 'acme', 'Acme', assets);
  const page = await session.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Acme', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
  return { p: page, path };
}

// Eight classes: the fourth is below 2 % of the total cost.
const EIGHT = [
  ['Buildings', 400000],
  ['Machinery', 300000],
  ['Motor vehicles', 200000],
  ['Computer', 15000],
  ['Furniture & fittings', 10000],
  ['Office equipment', 5000],
  ['Security systems', 5000],
  ['Small tools & loose equipment', 5000],
].map(([assetClass, cost], i) => computer(`A${i}`, { assetClass, cost, usefulLife: 10, taxTreatment: undefined, taxPeriod: undefined }));

describe('dashboard', () => {
  it('gathers the small classes into one slice and holds deferred tax back while tax is unconfirmed', async () => {
    const { p } = await openRegister(EIGHT);
    const legend = p.getByTestId('donut-legend');
    await legend.waitFor();
    expect(await legend.locator('li').count()).toBe(4);
    await legend.getByText('Smaller classes (5)').waitFor();
    const deferred = p.getByTestId('deferred-tax-figure');
    await deferred.getByText('Not available').waitFor();
    await deferred.getByText('8 assets need a confirmed tax position — see the Deferred Tax report').waitFor();
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'dashboard.png') });
  });

  it('shows the projection banner and exports the schedule with the draft line', async () => {
    const { p } = await openRegister([computer('COMP0001')]);
    const select = p.getByLabel('Target reporting year');
    await select.waitFor();
    const values = await select.locator('option').evaluateAll((options) => options.map((o) => [(o as HTMLOptionElement).value, o.textContent]));
    const projection = values.find(([, label]) => label!.endsWith('(projection)'))!;
    await select.selectOption(projection[0]!);
    await p.getByTestId('projection-banner').getByText(`Projection View: FY ${projection[0]} — Estimates only.`).waitFor();
    // The year holds on the depreciation page.
    await p.getByRole('button', { name: 'Depreciation', exact: true }).click();
    await p.getByTestId('projection-banner').waitFor();
    await p.getByTestId('depreciation-table').getByText('Grand total').waitFor();
    const target = join(session.host.dataDir, 'schedule.xlsx');
    await session.host.queueDialogAnswers([target]);
    await p.getByRole('button', { name: 'Export to Excel' }).click();
    await expect.poll(() => {
      try {
        return readFileSync(target).length > 0;
      } catch {
        return false;
      }
    }).toBe(true);
    const sheet = XLSX.read(readFileSync(target)).Sheets['Depreciation Schedule']!;
    const rows = XLSX.utils.sheet_to_json<string[]>(sheet, { header: 1 });
    expect(rows[0]![0]).toBe(`DRAFT: PROJECTION FOR FY ${projection[0]}`);
    expect(rows.flat()).toContain('COMP0001');
  });
});

describe('work in progress', () => {
  it('checks the transfer date, writes the transfer and cancels another WIP asset', async () => {
    const start = today();
    const { p, path } = await openRegister([
      computer('COMP0001', { purchaseDate: start, status: 'WIP', wipNotInUse: true }),
      computer('COMP0002', { name: 'Abandoned build', purchaseDate: start, status: 'WIP', wipNotInUse: true }),
    ]);
    await p.getByRole('button', { name: 'WIP 2' }).click();
    await p.getByTestId('wip-count').getByText('2 work in progress assets').waitFor();
    await p.getByRole('row', { name: /COMP0001/ }).getByRole('button', { name: 'Transfer to Register' }).click();
    const date = p.getByLabel('Available-for-use date');
    await date.fill('2020-01-01');
    await p.keyboard.press('Enter');
    await p.getByRole('button', { name: 'Confirm transfer' }).click();
    await p.getByText('Date ready for use cannot be before the purchase date.').waitFor();
    await date.fill(start);
    await p.keyboard.press('Enter');
    await p.getByRole('button', { name: 'Confirm transfer' }).click();
    await p.getByTestId('wip-count').getByText('1 work in progress asset').waitFor();
    let stored = JSON.parse(readFileSync(path, 'utf8'));
    const moved = stored.assets.find((a: { code: string }) => a.code === 'COMP0001');
    expect(moved).toMatchObject({ status: 'Active', availableForUseDate: start, takeOnDate: start, takeOnSource: 'wip_transfer' });
    expect(moved.changeHistory.at(-1)).toMatchObject({ field: 'wip_transfer', oldValue: 'WIP' });

    await p.getByRole('button', { name: 'Cancel WIP', exact: true }).click();
    await p.getByText('Remove COMP0002 — Abandoned build from the register?', { exact: false }).waitFor();
    await p.getByRole('button', { name: 'Cancel WIP asset' }).click();
    await p.getByText('No work-in-progress assets.', { exact: false }).waitFor();
    stored = JSON.parse(readFileSync(path, 'utf8'));
    expect(stored.assets.map((a: { code: string }) => a.code)).toEqual(['COMP0001']);
  });
});

describe('reclassification', () => {
  it('moves an asset to another class with its reason and changes nothing else', async () => {
    const { p, path } = await openRegister([computer('COMP0001')]);
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Edit COMP0001' }).click();
    await p.getByRole('button', { name: 'Reclassify' }).click();
    const dialog = p.getByRole('dialog', { name: 'Reclassify' });
    await dialog.getByLabel('New class').selectOption('Office equipment');
    await dialog.getByRole('button', { name: 'Reclassify asset' }).click();
    await dialog.getByText('A reason for the reclassification is required.').waitFor();
    const before = JSON.parse(readFileSync(path, 'utf8')).assets[0];
    await dialog.getByLabel('Reason (required)').fill('Desktop is used as office equipment');
    await dialog.getByRole('button', { name: 'Reclassify asset' }).click();
    await p.getByTestId('asset-table').getByText('Office equipment').waitFor();
    const after = JSON.parse(readFileSync(path, 'utf8')).assets[0];
    expect(after.assetClass).toBe('Office equipment');
    expect({ ...after, assetClass: before.assetClass, changeHistory: before.changeHistory }).toEqual(before);
    expect(after.changeHistory.at(-1)).toMatchObject({ field: 'assetClass', oldValue: 'Computer', newValue: 'Office equipment', reason: 'Desktop is used as office equipment' });
  });
});

describe('Escape in the asset wizards', () => {
  it('closes the journal panel first, and asks before it drops what was typed', async () => {
    const { p } = await openRegister([computer('COMP0001')]);
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Dispose COMP0001' }).click();
    await p.getByRole('button', { name: 'Next: Disposal Details' }).click();
    // Today from the calendar, by keyboard.
    await p.getByLabel('Disposal Date').focus();
    await p.getByRole('dialog', { name: 'Choose date' }).waitFor();
    await p.keyboard.press('Enter');
    await p.getByRole('dialog', { name: 'Choose date' }).waitFor({ state: 'detached' });
    await p.getByLabel('Disposal Proceeds (enter 0 if scrapped with no proceeds)').fill('12 850.00');
    await p.getByRole('button', { name: 'Next: Financial Impact' }).click();
    await p.getByText('See Recommended Journals?').click();
    const journal = p.getByRole('cell', { name: 'Bank / Debtor' });
    await journal.waitFor();
    // Escape closes only the journal panel.
    await p.keyboard.press('Escape');
    await journal.waitFor({ state: 'hidden' });
    await p.getByText('Carrying Amount Before Disposal').waitFor();
    // Then the wizard asks; keeping on returns to the typed details.
    await p.keyboard.press('Escape');
    const confirm = p.getByTestId('discard-confirm');
    await confirm.getByText('Discard what you typed?').waitFor();
    await p.keyboard.press('Escape');
    await confirm.waitFor({ state: 'detached' });
    await p.getByRole('button', { name: 'Back' }).click();
    const kept = await p.getByLabel('Disposal Proceeds (enter 0 if scrapped with no proceeds)').inputValue();
    // The field shows what it read, in the display form.
    expect(kept.replace(/\s/g, '')).toBe('12850,00');
    await p.keyboard.press('Escape');
    await confirm.getByRole('button', { name: 'Discard' }).click();
    await p.getByText('Dispose Asset').waitFor({ state: 'detached' });

    // An untouched Add form closes at once; a typed one asks first.
    await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
    const name = p.getByLabel('Asset Name');
    await name.waitFor();
    await p.keyboard.press('Escape');
    await name.waitFor({ state: 'detached' });
    await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
    await name.fill('Server rack');
    await p.keyboard.press('Escape');
    await confirm.getByRole('button', { name: 'Keep editing' }).click();
    expect(await name.inputValue()).toBe('Server rack');
    await p.keyboard.press('Escape');
    await confirm.getByRole('button', { name: 'Discard' }).click();
    await name.waitFor({ state: 'detached' });
  });
});

describe('the asset list at 1400 px', () => {
  it('keeps every row\'s actions in view while the wide table scrolls beneath them', async () => {
    const long = 'Industrial refrigeration compressor with variable speed drive and remote monitoring';
    const { p } = await openRegister([computer('COMP0001', { name: long, location: 'Cold room 3, Epping Industria warehouse' }), computer('COMP0002')]);
    await p.setViewportSize({ width: 1400, height: 900 });
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    const dispose = p.getByRole('button', { name: 'Dispose COMP0001' });
    await dispose.waitFor();
    const box = await dispose.boundingBox();
    expect(box).not.toBeNull();
    expect(box!.x + box!.width).toBeLessThanOrEqual(1400);
    // The button is what a click there reaches, not a cell scrolled over it.
    const atButton = await p.evaluate(([x, y]) => document.elementFromPoint(x!, y!)?.getAttribute('aria-label'), [box!.x + box!.width / 2, box!.y + box!.height / 2]);
    expect(atButton).toBe('Dispose COMP0001');
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'asset-list-1400.png') });
  });
});
