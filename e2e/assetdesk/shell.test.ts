// assetdesk as a new user meets it, in Chromium against the test host: the terms, the
// first register, an asset added, re-estimated and disposed of, all by keyboard where a
// person would type; then the picker's order, recent list and dialogs.
import { readFileSync, writeFileSync, existsSync, copyFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { patience } from '../lib/patience';
import { browserSession } from '../lib/session';
import { acceptedConfig, computer, today, writeRegister } from './fixtures';

const session = browserSession('assetdesk', { hostPerTest: true });

const shots = (name: string) => join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, name);

async function open(prepare?: (dataDir: string) => void, init?: string): Promise<Page> {
  const host = await session.startHost();
  prepare?.(host.dataDir);
  const page = await session.newPage();
  if (init) await page.addInitScript(init);
  await page.setViewportSize({ width: 1280, height: 860 });
  await page.goto(host.url + '/');
  return page;
}

// Opens the named list box with a click and clicks the option.
async function chooseOption(p: Page, name: string, option: string): Promise<void> {
  await p.getByRole('combobox', { name }).click();
  await p.getByRole('option', { name: option, exact: true }).click();
  expect((await p.getByRole('combobox', { name }).textContent())?.trim()).toBe(option);
}

const config = () => JSON.parse(readFileSync(join(session.host.dataDir, 'app_config.json'), 'utf8'));
// The register as stored once `done` holds for it: the page may show a change a moment
// before its save has reached the disk on a busy machine. After 15 s (scaled by the
// machine's slowness) the last reading is returned and the test's own expectations say
// what is wrong with it.
async function storedOnce(file: string, done: (stored: any) => boolean): Promise<any> {
  const until = Date.now() + patience(15_000);
  for (;;) {
    const stored = JSON.parse(readFileSync(file, 'utf8'));
    if (done(stored) || Date.now() > until) return stored;
    await new Promise((r) => setTimeout(r, 50));
  }
}

describe('a new user', () => {
  it('accepts the terms, creates a register and adds, re-estimates and disposes of an asset', async () => {
    const p = await open();
    await p.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
    const accept = p.getByRole('button', { name: 'Accept & Continue' });
    expect(await accept.isDisabled()).toBe(true);
    await p.getByText('7. DEPRECIATION CONVENTION').waitFor();
    expect(await p.getByText(/mid-month/).count()).toBe(0);
    await p.screenshot({ path: shots('terms.png') });
    await p.getByRole('checkbox').focus();
    await p.keyboard.press('Space');
    expect(await accept.isDisabled()).toBe(false);
    await p.keyboard.press('Tab');
    await p.keyboard.press('Enter');
    await p.getByRole('heading', { name: 'Your registers' }).waitFor();
    expect(config()).toMatchObject({ eulaAccepted: true, eulaVersionAccepted: '1.0' });
    expect(await p.getByText('Empty register slot').count()).toBe(0);
    await p.getByText('No registers found').waitFor();

    // Create a register by keyboard: the name field has focus.
    await p.getByRole('button', { name: 'Create your first register' }).click();
    await p.keyboard.type('Acme & Sons (Pty) Ltd');
    await p.getByLabel('Financial year end month').selectOption('2');
    expect(await p.getByLabel('Corporate income tax rate').inputValue()).toBe('27');
    expect(await p.getByLabel('Depreciation interval').inputValue()).toBe('Monthly');
    await p.getByLabel('Company name').focus();
    await p.keyboard.press('Enter');
    await p.getByTestId('header-company').getByText('Acme & Sons (Pty) Ltd').waitFor();
    const file = join(session.host.dataDir, 'clients', 'acme_sons_pty_ltd.json');
    expect(existsSync(file)).toBe(true);

    // "Switch register" stays locked until a first click elsewhere.
    const switcher = p.getByRole('button', { name: 'Switch register' });
    expect(await switcher.getAttribute('data-locked')).toBe('true');
    await switcher.click({ force: true });
    expect(await p.getByRole('button', { name: 'Confirm switch register' }).count()).toBe(0);

    // Add a Computer through the wizard.
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
    await p.getByLabel('Asset Name').fill('Dell Latitude 5540 Laptop');
    // The class list box by the keyboard: open, type ahead, choose.
    const category = p.getByRole('combobox', { name: 'Asset Category' });
    await category.focus();
    await p.keyboard.press('ArrowDown');
    expect(await p.getByRole('listbox').isVisible()).toBe(true);
    await p.keyboard.type('Com');
    await p.keyboard.press('Enter');
    expect(await category.getAttribute('aria-expanded')).toBe('false');
    expect((await category.textContent())?.trim()).toBe('Computer');
    await p.getByRole('button', { name: 'Next: Dates' }).click();
    expect(await p.getByLabel('Purchase Date').inputValue()).toBe(today());
    await p.getByRole('button', { name: 'Next: Financials' }).click();
    await p.getByLabel('Purchase Cost').fill('R 15 000.00');
    await p.keyboard.press('Tab');
    expect(await p.getByLabel('Purchase Cost').inputValue()).toBe('15\u00a0000,00');
    await p.getByLabel('Residual Value').fill('0');
    await p.getByLabel('Useful Life (years)').fill('3');
    await p.getByRole('button', { name: 'Next: Tax & Compliance' }).click();
    expect((await p.getByRole('combobox', { name: 'Tax Treatment' }).textContent())?.trim()).toBe('Section 11(e) wear-and-tear');
    await p.getByRole('button', { name: 'Next: Leasing' }).click();
    await p.getByRole('button', { name: 'Save Asset' }).click();
    await p.getByTestId('asset-table').getByText('COMP0001').waitFor();
    let stored = await storedOnce(file, (s) => s.assets?.length > 0);
    expect(stored.assets).toHaveLength(1);
    expect(stored.assets[0]).toMatchObject({ code: 'COMP0001', name: 'Dell Latitude 5540 Laptop', cost: 15000, usefulLife: 3, origin: 'manual' });
    expect(stored.assets[0].changeHistory.map((e: { field: string }) => e.field)).toEqual(['created']);
    await p.screenshot({ path: shots('asset-list.png') });

    // Life 3 → 4 asks the IAS 8 reason; cancelling writes nothing.
    const openEdit = async () => {
      await p.getByRole('button', { name: 'Edit COMP0001' }).click();
      await p.getByRole('button', { name: /Financials/ }).click();
      await p.getByLabel('Useful Life (years)').fill('4');
      await p.getByRole('button', { name: /Change Reason/ }).click();
      await p.getByRole('button', { name: 'Save Changes' }).click();
      await p.getByTestId('ias8-dialog').waitFor();
    };
    const before = readFileSync(file);
    await openEdit();
    await p.getByRole('button', { name: 'Cancel' }).last().click();
    await p.getByTestId('ias8-dialog').waitFor({ state: 'detached' });
    expect(readFileSync(file).equals(before)).toBe(true);
    await p.getByRole('button', { name: 'Save Changes' }).click();
    await p.getByTestId('ias8-dialog').waitFor();
    expect(await p.getByRole('button', { name: 'Confirm change' }).isDisabled()).toBe(true);
    await p.keyboard.type('Revised useful lives following the IT refresh policy');
    await p.getByRole('button', { name: 'Confirm change' }).click();
    await p.getByRole('button', { name: 'Add Asset', exact: true }).waitFor();
    stored = await storedOnce(file, (s) => s.assets[0].changeHistory.some((e: { field: string }) => e.field === 'estimate_change'));
    const estimate = stored.assets[0].changeHistory.find((e: { field: string }) => e.field === 'estimate_change');
    expect(estimate.reason).toBe('Revised useful lives following the IT refresh policy');
    expect(stored.assets[0].estimateChangeUsefulLifeRemaining).toBe(4);

    // Dispose of it today with a reason.
    await p.getByRole('button', { name: 'Dispose COMP0001' }).click();
    await p.getByRole('button', { name: 'Next: Disposal Details' }).click();
    // By keyboard: focus opens the calendar on today, Enter picks it.
    await p.getByLabel('Disposal Date').focus();
    await p.getByRole('dialog', { name: 'Choose date' }).waitFor();
    await p.keyboard.press('Enter');
    await p.getByRole('dialog', { name: 'Choose date' }).waitFor({ state: 'detached' });
    expect(await p.getByLabel('Disposal Date').inputValue()).toBe(today());
    await p.getByLabel('Disposal Proceeds (enter 0 if scrapped with no proceeds)').fill('R 1 000');
    await p.getByLabel('Disposal Reason').fill('Replaced by a newer model');
    await p.getByRole('button', { name: 'Next: Financial Impact' }).click();
    await p.getByText('Carrying Amount Before Disposal').waitFor();
    await p.getByRole('button', { name: 'Next: Confirmation' }).click();
    await p.getByRole('button', { name: 'Confirm Disposal' }).click();
    await p.getByText('Please check the confirmation box before proceeding.').waitFor();
    await p.getByRole('checkbox').check();
    await p.getByRole('button', { name: 'Confirm Disposal' }).click();
    await p.getByText('No active assets on the register.').waitFor();
    stored = await storedOnce(file, (s) => s.assets[0].disposed === true);
    expect(stored.assets[0]).toMatchObject({ disposed: true, disposalDate: today(), proceeds: 1000, disposalReason: 'Replaced by a newer model' });
    const disposal = stored.assets[0].changeHistory.find((e: { field: string }) => e.field === 'disposal');
    expect(disposal.reason).toContain('Replaced by a newer model');

    // Switching now takes two clicks, and the picker shows the register's line.
    await p.getByRole('button', { name: 'Switch register' }).click();
    await p.getByRole('button', { name: 'Confirm switch register' }).click();
    await p.getByRole('heading', { name: 'Your registers' }).waitFor();
    const now = new Date();
    const month = now.toLocaleString('en', { month: 'short' });
    await p.getByText(`1 asset · FY end February · opened ${now.getDate()} ${month}`).waitFor();
    expect(await p.getByText('Empty register slot').count()).toBe(4);
    await p.screenshot({ path: shots('picker.png') });
  });
});

describe('the register picker', () => {
  it('orders recent registers first and natural names after, with empty slots to five', async () => {
    const p = await open(
      (dir) => {
        acceptedConfig(dir);
        writeRegister(dir, 'client_10', 'Client 10', []);
        writeRegister(dir, 'client_2', 'Client 2', []);
        writeRegister(dir, 'zeta', 'Zeta', [computer('COMP0001')]);
      },
      `localStorage.setItem('tolvar.adk.recentRegisters.v1', JSON.stringify([]))`,
    );
    await p.getByRole('heading', { name: 'Your registers' }).waitFor();
    await p.getByText('Client 10').waitFor();
    const names = await p.locator('.adk-picker-name').allTextContents();
    expect(names).toEqual(['Client 2', 'Client 10', 'Zeta']);
    expect(await p.locator('.adk-picker-placeholder .adk-picker-number').allTextContents()).toEqual(['04', '05']);
    expect(await p.getByText('Empty register slot').count()).toBe(2);
  });

  it('migrates a v1 recent list and puts its register first', async () => {
    let zeta = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      writeRegister(dir, 'alpha', 'Alpha', []);
      zeta = writeRegister(dir, 'zeta', 'Zeta', []);
    });
    await p.getByText('Alpha').waitFor();
    await p.evaluate((path) => {
      localStorage.removeItem('tolvar.adk.recentRegisters.v2');
      localStorage.setItem('tolvar.adk.recentRegisters.v1', JSON.stringify([path, '', path]));
    }, zeta);
    await p.reload();
    await p.getByText('Alpha').waitFor();
    expect(await p.locator('.adk-picker-name').allTextContents()).toEqual(['Zeta', 'Alpha']);
    const v2 = await p.evaluate(() => localStorage.getItem('tolvar.adk.recentRegisters.v2'));
    expect(JSON.parse(v2!)).toEqual([{ path: zeta, openedAt: null }]);
  });

  it('restores a corrupted register from its backup', async () => {
    let path = '';
    let backup = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      path = writeRegister(dir, 'acme', 'Acme', [computer('COMP0001')]);
    });
    await p.getByText('Acme').waitFor();
    const reply = (await session.host.invoke('backup_active_register', { filename: 'acme.json', data: JSON.parse(readFileSync(path, 'utf8')) })) as unknown;
    expect(reply).toBeDefined();
    backup = join(session.host.dataDir, 'backups', 'acme.json');
    expect(existsSync(backup)).toBe(true);
    writeFileSync(path, '{"assets": [');
    await p.getByRole('button', { name: 'Acme', exact: true }).click();
    await p.getByRole('alertdialog', { name: 'Register file corrupted' }).waitFor();
    await p.getByRole('button', { name: 'Restore' }).click();
    await p.getByTestId('header-company').getByText('Acme').waitFor();
    expect(readFileSync(path).equals(readFileSync(backup))).toBe(true);
  });

  it('removes a register: export to a queued path, a cancelled dialog keeps it, and the no-backup delete wants the exact name', async () => {
    let path = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      path = writeRegister(dir, 'acme', 'Acme Trading', [computer('COMP0001')]);
    });
    await p.getByText('Acme Trading').waitFor();
    // Cancelled save dialog: the register stays.
    await session.host.queueDialogAnswers([null]);
    await p.getByRole('button', { name: 'Remove Acme Trading' }).click();
    await p.getByRole('button', { name: 'Export to Excel & remove' }).click();
    await p.getByRole('dialog', { name: 'Remove register' }).waitFor({ state: 'detached' });
    expect(existsSync(path)).toBe(true);
    // No backup: a name that differs only in case keeps the button disabled.
    await p.getByRole('button', { name: 'Remove Acme Trading' }).click();
    await p.getByLabel('Delete without backup').check();
    await p.getByRole('checkbox').check();
    await p.getByLabel('Type the register name to confirm').fill('acme trading');
    await p.getByLabel('Sign to accept (full name)').fill('Jo Smith');
    const forever = p.getByRole('button', { name: 'Delete forever without backup' });
    expect(await forever.isDisabled()).toBe(true);
    await p.getByLabel('Type the register name to confirm').fill('Acme Trading');
    expect(await forever.isDisabled()).toBe(false);
    // Back to export, to a queued path.
    await p.getByLabel('Export to Excel, then remove').check();
    const target = join(session.host.dataDir, 'acme-export.xlsx');
    await session.host.queueDialogAnswers([target]);
    await p.getByRole('button', { name: 'Export to Excel & remove' }).click();
    await p.getByRole('dialog', { name: 'Register removed' }).waitFor();
    expect(existsSync(target)).toBe(true);
    expect(readFileSync(target).subarray(0, 2).toString()).toBe('PK');
    expect(existsSync(path)).toBe(false);
    await p.getByRole('button', { name: 'Done' }).click();
    await p.getByText('No registers found').waitFor();
  });

  it('asks an IAS 8 reason for a tax rate change and writes it to the audit log', async () => {
    let path = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      path = writeRegister(dir, 'acme', 'Acme', []);
    });
    await p.getByRole('button', { name: 'Acme', exact: true }).click();
    await p.getByRole('button', { name: 'Register settings' }).click();
    await p.getByLabel('Tax rate (%)').fill('28');
    await p.getByRole('button', { name: 'Save changes' }).click();
    await p.getByTestId('ias8-dialog').waitFor();
    await p.keyboard.type('Rate change enacted for the year');
    await p.getByRole('button', { name: 'Confirm change' }).click();
    await p.getByTestId('ias8-dialog').waitFor({ state: 'detached' });
    await expect.poll(() => JSON.parse(readFileSync(path, 'utf8')).taxRate).toBe(28);
    const log = JSON.parse(readFileSync(path, 'utf8')).registerAuditLog;
    expect(log).toEqual([expect.objectContaining({ field: 'taxRate', oldValue: 27, newValue: 28, reason: 'Rate change enacted for the year', category: 'accounting_estimate_change' })]);
  });
});

describe('the tax step', () => {
  const farmingSettings = {
    companyName: 'Karoo Farms',
    responsiblePerson: '',
    isFarmingEntity: true,
    depreciationConvention: 'Monthly',
    defaultDepreciationMethod: 'StraightLine',
    financialYearEnd: 2,
    takeOnTaxDeferralElectedOn: '2025-03-01',
  };
  const note = (p: Page, id: string) => p.getByTestId(id).textContent();

  it('marks farming-only treatments on a farming register, with the Para 12 limitation when adding', async () => {
    const p = await open((dir) => {
      acceptedConfig(dir);
      writeRegister(dir, 'karoo', 'Karoo Farms', [], { registerSettings: farmingSettings });
    });
    await p.getByRole('button', { name: 'Karoo Farms', exact: true }).click();
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
    await p.getByLabel('Asset Name').fill('Tractor');
    await chooseOption(p, 'Asset Category', 'Farming equipment');
    await p.getByRole('button', { name: 'Next: Dates' }).click();
    await p.getByRole('button', { name: 'Next: Financials' }).click();
    await p.getByLabel('Purchase Cost').fill('450000');
    await p.getByLabel('Residual Value').fill('50000');
    await p.getByLabel('Useful Life (years)').fill('8');
    await p.getByRole('button', { name: 'Next: Tax & Compliance' }).click();
    const cases: Array<[string, string | null]> = [
      [
        'Para 12 First Schedule farming (100%)',
        'Farming entity only. This treatment is restricted to farming-income registers and will not appear on non-farming schedules. Para 12 First Schedule deductions are subject to the farming-income limitation.',
      ],
      ['Section 12B farming (50/30/20)', 'Farming entity only. This treatment is restricted to farming-income registers and will not appear on non-farming schedules.'],
      ['Section 11(e) wear-and-tear', null],
    ];
    for (const [label, text] of cases) {
      await chooseOption(p, 'Tax Treatment', label);
      if (text === null) expect(await p.getByTestId('farming-only-note').count()).toBe(0);
      else expect(await note(p, 'farming-only-note')).toBe(text);
    }
    await chooseOption(p, 'Tax Treatment', 'Para 12 First Schedule farming (100%)');
    await p.screenshot({ path: shots('tax-step-farming.png') });
  });

  it('tells that an asset is excluded by the take-on deferral election while it is', async () => {
    const p = await open((dir) => {
      acceptedConfig(dir);
      writeRegister(
        dir,
        'karoo',
        'Karoo Farms',
        [
          computer('COMP0001', { taxTreatment: '', taxPeriod: undefined, takeOnDate: '2025-03-01', takeOnAccDepreciation: 4000, taxDeferralExcluded: true }),
          computer('COMP0002'),
        ],
        { registerSettings: farmingSettings },
      );
    });
    await p.getByRole('button', { name: 'Karoo Farms', exact: true }).click();
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Edit COMP0001' }).click();
    await p.getByRole('button', { name: /Tax & Compliance/ }).click();
    expect(await note(p, 'deferral-excluded-note')).toBe(
      'Excluded from deferred tax by the take-on deferral election. Set a tax treatment or declare that no allowance applies and this asset rejoins deferred tax immediately.',
    );
    await p.keyboard.press('Escape');
    await p.getByRole('button', { name: 'Edit COMP0002' }).click();
    await p.getByRole('button', { name: /Tax & Compliance/ }).click();
    await p.getByLabel('Tax Treatment', { exact: true }).waitFor();
    expect(await p.getByTestId('deferral-excluded-note').count()).toBe(0);
  });
});

describe('Register Health', () => {
  it('reads two critical checks and four review rows, and lists each issue in a table', async () => {
    const p = await open((dir) => {
      acceptedConfig(dir);
      writeRegister(dir, 'acme', 'Acme', [
        ...['C1', 'C2', 'C3'].map((c) => computer(c, { cost: -5 })),
        ...['C4', 'C5'].map((c) => computer(c, { residualValue: -1 })),
        ...['R1', 'R2', 'R3', 'R4'].map((c, i) => computer(c, { taxCost: i + 1 })),
      ]);
    });
    await p.getByRole('button', { name: 'Acme', exact: true }).click();
    const line = p.getByTestId('health-status');
    await expect.poll(() => line.textContent()).toBe('Attention Required · 5 critical · 4 review');
    await line.click();
    const panel = p.getByTestId('health-panel');
    await panel.getByText('Negative cost amounts — 3 assets').waitFor();
    await panel.getByText('Negative residual values — 2 assets').waitFor();
    expect(await p.getByTestId('health-issue-negative-cost').locator('tbody tr').count()).toBe(3);
    await p.keyboard.press('Escape');
    await panel.waitFor({ state: 'detached' });
  });

  it('shows 100 rows of an issue and counts the rest', async () => {
    const p = await open((dir) => {
      acceptedConfig(dir);
      writeRegister(dir, 'big', 'Big', Array.from({ length: 101 }, (_, i) => computer(`C${String(i).padStart(4, '0')}`, { residualValue: -1 })));
    });
    await p.getByRole('button', { name: 'Big', exact: true }).click();
    await p.getByTestId('health-status').click();
    const issue = p.getByTestId('health-issue-negative-residual');
    await issue.getByText('… and 1 more asset with this issue.').waitFor();
    expect(await issue.locator('tbody tr').count()).toBe(100);
  });
});

describe('a failing store action', () => {
  it('shows the dialog prefix and message and leaves the register file as it was', async () => {
    let path = '';
    const p = await open((dir) => {
      acceptedConfig(dir);
      // An imported asset whose stored disposal date the native check refuses.
      path = writeRegister(dir, 'acme', 'Acme', [computer('COMP0001', { origin: 'imported', disposed: true, disposalDate: '2024/05/01' })]);
    });
    const before = readFileSync(path);
    await p.getByRole('button', { name: 'Acme', exact: true }).click();
    await p.getByRole('button', { name: 'Assets', exact: true }).click();
    await p.getByRole('button', { name: 'Add Asset', exact: true }).click();
    await p.getByLabel('Asset Name').fill('Desk');
    await chooseOption(p, 'Asset Category', 'Furniture & fittings');
    await p.getByRole('button', { name: 'Next: Dates' }).click();
    await p.getByRole('button', { name: 'Next: Financials' }).click();
    await p.getByLabel('Purchase Cost').fill('2500');
    await p.getByLabel('Residual Value').fill('0');
    await p.getByLabel('Useful Life (years)').fill('6');
    for (let i = 0; i < 3; i++) {
      const next = p.getByRole('button', { name: /^Next: / });
      if ((await next.count()) === 0) break;
      await next.click();
    }
    await p.getByRole('button', { name: 'Save Asset' }).click();
    const failure = p.getByTestId('wizard-failure');
    await failure.waitFor();
    expect(await failure.textContent()).toMatch(/^Error saving asset: Asset .* has an invalid disposal date\. Use YYYY-MM-DD\.$/);
    expect(readFileSync(path).equals(before)).toBe(true);
  });
});
