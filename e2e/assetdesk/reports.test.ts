// The Reports page in Chromium against the test host: the disposals schedule saved to a
// chosen path with a formula-like description kept as text, a disposal reversed into
// the register file, and deferred tax held back while a tax position is unconfirmed until
// it is resolved per asset, per class or by the take-on deferral election.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, writeRegister } from './fixtures';

const session = browserSession('assetdesk', { hostPerTest: true });

async function openReports(assets: object[]): Promise<{ p: Page; path: string }> {
  const host = await session.startHost();
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, 'acme', 'Acme & Sons (Pty) Ltd', assets);
  const page = await session.newPage();
  await page.setViewportSize({ width: 1280, height: 900 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Acme & Sons (Pty) Ltd', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
  await page.getByRole('button', { name: 'Reports', exact: true }).click();
  return { p: page, path };
}

const fileOf = async (target: string) => {
  await expect
    .poll(() => {
      try {
        return readFileSync(target).length > 0;
      } catch {
        return false;
      }
    })
    .toBe(true);
  return XLSX.read(readFileSync(target));
};

describe('reports', () => {
  it('exports the disposals with guarded texts and reverses a disposal into the register file', async () => {
    const disposedOn = `${new Date().getFullYear()}-${String(new Date().getMonth() + 1).padStart(2, '0')}-01`;
    const { p, path } = await openReports([
      computer('COMP0001'),
      computer('COMP0002', { name: '=cmd|calc', disposed: true, disposalDate: disposedOn, proceeds: 1000, disposalType: 'sold' }),
    ]);
    await p.getByTestId('ppe-note').getByText('Computer').waitFor();
    await p.getByRole('tab', { name: 'Disposed Assets' }).click();
    const table = p.getByTestId('disposals');
    await table.getByText('=cmd|calc').waitFor();
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'reports-disposals.png') });
    const target = join(session.host.dataDir, 'disposals.xlsx');
    await session.host.queueDialogAnswers([target]);
    await p.getByRole('button', { name: 'Export to Excel' }).click();
    const rows = XLSX.utils.sheet_to_json<unknown[]>((await fileOf(target)).Sheets['Disposed Assets']!, { header: 1, blankrows: true });
    expect(rows[1]![0]).toBe('Acme & Sons (Pty) Ltd');
    expect(rows[5]!.slice(0, 2)).toEqual(['COMP0002', '=cmd|calc']);
    expect(rows[6]![0]).toBe('Totals');

    const pack = join(session.host.dataDir, 'pack.xlsx');
    await session.host.queueDialogAnswers([pack]);
    await p.getByRole('button', { name: 'Export the full register to Excel for the auditors' }).click();
    await fileOf(pack);
    await p.getByTestId('pack-saved').getByText('Audit pack saved.').waitFor();
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(readFileSync(pack) as unknown as ArrayBuffer);
    expect(workbook.worksheets.map((s) => s.name).slice(0, 4)).toEqual(['Cover', 'Register Summary', 'Computer', 'Depreciation Calculations']);

    await table.getByRole('button', { name: 'Reverse Disposal' }).click();
    const dialog = p.getByTestId('reverse-disposal-dialog');
    await dialog.getByRole('button', { name: 'Reverse Disposal' }).click();
    await dialog.getByText('A reason is required to reverse a disposal.').waitFor();
    await dialog.getByLabel('Reason').fill('Sale fell through');
    await dialog.getByRole('button', { name: 'Reverse Disposal' }).click();
    await p.getByText('No disposed assets were recorded in this financial year.').waitFor();
    await expect
      .poll(() => (JSON.parse(readFileSync(path, 'utf8')) as { assets: { code: string; disposed?: boolean }[] }).assets.find((a) => a.code === 'COMP0002')?.disposed)
      .toBeFalsy();
  });

  it('holds deferred tax back while a position is unconfirmed and releases it once declared', async () => {
    const { p } = await openReports([computer('COMP0001'), computer('COMP0003', { taxTreatment: undefined, taxPeriod: undefined, taxUnconfirmed: true })]);
    await p.getByRole('tab', { name: 'Deferred Tax' }).click();
    const gate = p.getByTestId('deferred-gate');
    await gate.getByText('1 asset to resolve', { exact: false }).waitFor();
    expect(await p.getByRole('button', { name: 'Export to Excel' }).isDisabled()).toBe(true);
    await gate.getByRole('button', { name: 'No allowance', exact: true }).click();
    await p.getByTestId('deferred-tax').getByText('COMP0001').waitFor();
    expect(await p.getByRole('button', { name: 'Export to Excel' }).isDisabled()).toBe(false);
  });

  it('groups the temporary differences by asset class, each class opening and closing by the keyboard', async () => {
    const { p } = await openReports([
      computer('VEHI0001', { name: 'Bakkie', assetClass: 'Motor vehicles', cost: 300000, usefulLife: 5, taxPeriod: 4 }),
      computer('COMP0001'),
      computer('COMP0002', { cost: 24000 }),
    ]);
    await p.getByRole('tab', { name: 'Deferred Tax' }).click();
    const table = p.getByTestId('deferred-tax');
    await table.getByText('VEHI0001').waitFor();
    const rows = () => table.locator('tr').evaluateAll((trs) => trs.map((tr) => tr.children[0]?.textContent?.replace(/\s+/g, ' ').trim()));
    expect(await rows()).toEqual(['Asset', '▾ Computer (2 assets)', 'COMP0001 Laptop COMP0001', 'COMP0002 Laptop COMP0002', '▾ Motor vehicles (1 asset)', 'VEHI0001 Bakkie', 'Total']);
    // A class's line carries its assets' totals.
    const figures = (name: string) => table.locator('tr', { has: p.getByRole('button', { name }) }).locator('td.adk-mono').allTextContents();
    const computers = await figures('Computer (2 assets)');
    expect(computers).toHaveLength(4);
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'reports-deferred-by-class.png') });
    const toggle = table.getByRole('button', { name: 'Computer (2 assets)' });
    expect(await toggle.getAttribute('aria-expanded')).toBe('true');
    await toggle.focus();
    await p.keyboard.press('Enter');
    expect(await toggle.getAttribute('aria-expanded')).toBe('false');
    expect(await rows()).toEqual(['Asset', '▸ Computer (2 assets)', '▾ Motor vehicles (1 asset)', 'VEHI0001 Bakkie', 'Total']);
    // Closed, the class still shows its totals.
    expect(await figures('Computer (2 assets)')).toEqual(computers);
    await p.keyboard.press('Space');
    await table.getByText('COMP0002').waitFor();
  });

  it('resolves a blocked deferred tax report by class and writes the treatment to the register file', async () => {
    const plant = (code: string) => ({
      ...computer(code, { name: `Press ${code}`, assetClass: 'Manufacturing plant', usefulLife: 10, taxUnconfirmed: true }),
      taxTreatment: undefined,
      taxPeriod: undefined,
    });
    const { p, path } = await openReports([computer('COMP0001'), plant('MANU0001'), plant('MANU0002')]);
    await p.getByRole('tab', { name: 'Deferred Tax' }).click();
    const gate = p.getByTestId('deferred-gate');
    await gate.getByText('2 assets to resolve', { exact: false }).waitFor();
    const group = gate.getByRole('region', { name: 'Manufacturing plant' });
    expect(await group.getByRole('button', { name: 'Apply to all 2' }).isDisabled()).toBe(true);
    await group.getByLabel('Tax treatment for Manufacturing plant').selectOption({ label: 'Section 12C manufacturing plant — used' });
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'reports-deferred-gate.png') });
    await group.getByRole('button', { name: 'Apply to all 2' }).click();
    await p.getByTestId('deferred-tax').getByText('MANU0002').waitFor();
    expect(await p.getByRole('button', { name: 'Export to Excel' }).isDisabled()).toBe(false);

    type Stored = { code: string; taxTreatment?: string; s12cNewOrUnused?: boolean; taxUnconfirmed?: boolean; changeHistory?: { field: string; reason: string }[] };
    const plants = () => (JSON.parse(readFileSync(path, 'utf8')) as { assets: Stored[] }).assets.filter((a) => a.code.startsWith('MANU'));
    await expect.poll(() => plants().map((a) => [a.code, a.taxTreatment, a.s12cNewOrUnused, a.taxUnconfirmed])).toEqual([
      ['MANU0001', 'Section 12C manufacturing plant', false, undefined],
      ['MANU0002', 'Section 12C manufacturing plant', false, undefined],
    ]);
    for (const a of plants()) {
      expect(a.changeHistory?.find((e) => e.field === 'taxTreatment')?.reason).toBe('Tax treatment set for all unconfirmed Manufacturing plant assets');
    }
  });

  it('records the take-on deferral election for the covered assets only', async () => {
    const { p, path } = await openReports([
      computer('COMP0001'),
      computer('COMP0004', { takeOnDate: '2024-03-01', takeOnAccDepreciation: 2000, takeOnSource: 'imported_opening_balance' }),
      computer('COMP0005', { taxTreatment: undefined, taxPeriod: undefined, taxUnconfirmed: true }),
    ]);
    await p.getByRole('tab', { name: 'Deferred Tax' }).click();
    const gate = p.getByTestId('deferred-gate');
    await gate.getByText('2 assets to resolve', { exact: false }).waitFor();
    await gate.getByRole('button', { name: 'Exclude take-on assets by election…' }).click();
    const panel = p.getByTestId('take-on-election');
    await panel.getByText('This election covers 1 take-on asset.').waitFor();
    await panel.getByText('COMP0005', { exact: false }).waitFor();
    const record = panel.getByRole('button', { name: 'Record this election' });
    expect(await record.isDisabled()).toBe(true);
    await panel.getByLabel('I have read the consequences above and I am recording this election for this register.').check();
    await record.click();
    await gate.getByText('1 asset to resolve', { exact: false }).waitFor();
    await p.getByTestId('election-note').getByText('(1 asset)', { exact: false }).waitFor();
    type Stored = { registerSettings: { takeOnTaxDeferralElectedOn?: string }; assets: { code: string; taxDeferralExcluded?: boolean }[] };
    const stored = () => JSON.parse(readFileSync(path, 'utf8')) as Stored;
    await expect.poll(() => stored().assets.filter((a) => a.taxDeferralExcluded).map((a) => a.code)).toEqual(['COMP0004']);
    expect(stored().registerSettings.takeOnTaxDeferralElectedOn).toMatch(/^\d{4}-\d{2}-\d{2}$/);
  });

  it('prints the PPE note alone in its print layout', async () => {
    const { p } = await openReports([computer('COMP0001')]);
    await p.getByTestId('ppe-note').getByText('Computer').waitFor();
    // Hold the print layout as it stood when the page asked to print.
    await p.evaluate(() => {
      const w = window as unknown as { print: () => void; printed?: { bodyClass: string; pageRule: string } };
      w.print = () => {
        w.printed = { bodyClass: document.body.className, pageRule: [...document.querySelectorAll('style')].map((s) => s.textContent ?? '').join('\n') };
      };
    });
    await p.getByRole('button', { name: 'Print / Save as PDF' }).click();
    const printed = await p.evaluate(() => (window as unknown as { printed?: { bodyClass: string; pageRule: string } }).printed);
    expect(printed?.bodyClass).toContain('printing-ppe-note');
    expect(printed?.pageRule).toContain('@page { size: A4 landscape; margin: 1.5cm; }');

    await p.evaluate(() => document.body.classList.add('printing-ppe-note'));
    await p.emulateMedia({ media: 'print' });
    const layout = p.getByTestId('ppe-print');
    await layout.getByText('Cost and carrying-amount movements').waitFor();
    expect(await layout.getByText('Accumulated depreciation and closing carrying amount').isVisible()).toBe(true);
    expect(await p.getByRole('navigation', { name: 'Register pages' }).isVisible()).toBe(false);
    expect(await p.getByRole('button', { name: 'Export to Excel' }).isVisible()).toBe(false);
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'reports-ppe-print.png') });
  });
});

describe('what the report tabs show', () => {
  it('puts the scrapping allowance on the Disposed Assets tab, and the deferred tax note with its rate and lists', async () => {
    // Scrapped on the first of this month, nine months after purchase: ten months of
    // S11(e) at R333.33 a month leave a tax value of R8 666.67, all of it S11(o).
    const now = new Date();
    const iso = (d: Date) => `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-01`;
    const scrapped = iso(now);
    const bought = iso(new Date(now.getFullYear(), now.getMonth() - 9, 1));
    const { p } = await openReports([
      computer('COMP0001'),
      computer('COMP0002', { purchaseDate: bought, disposed: true, disposalDate: scrapped, proceeds: 0, disposalType: 'scrapped', section11oClaimed: true }),
      { code: 'LAND0001', name: 'Erf 12', assetClass: 'Land', purchaseDate: '2019-01-01', cost: 500000, origin: 'manual', isImported: false },
    ]);
    await p.getByRole('tab', { name: 'Disposed Assets' }).click();
    const tiles = p.getByTestId('disposal-tiles');
    await tiles.getByText('Scrapping allowances').waitFor();
    const tile = async (label: string) => (await tiles.locator('div', { has: p.getByText(label, { exact: true }) }).locator('dd').textContent())?.trim();
    expect(await tile('Scrapping allowances')).toBe('R8 666.67');
    expect(await tile('Gross gains')).toBe('R0.00');
    expect(await tile('Gross losses')).toBe('R8 666.67');
    const table = p.getByTestId('disposals');
    await table.getByRole('columnheader', { name: 'Scrapping allowance' }).waitFor();
    await table.getByRole('cell', { name: 'R8 666.67' }).first().waitFor();

    await p.getByRole('tab', { name: 'Deferred Tax' }).click();
    const note = p.getByTestId('deferred-tax-note');
    await note.getByText('Deferred Tax Note (IAS 12)').waitFor();
    await note.getByText(/Corporate tax rate: 27%/).waitFor();
    await note.getByRole('cell', { name: 'Computer' }).waitFor();
    await p.getByTestId('deferred-rate').getByText('Corporate tax rate applied: 27%').waitFor();
    await p.getByTestId('no-allowance-list').getByText('LAND0001').waitFor();
    await p.getByText(/^Deferred tax is calculated as the temporary difference/).waitFor();
    await p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, 'reports-deferred-note.png'), fullPage: true });
  });
});
