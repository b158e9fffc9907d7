// The Smart Import page in Chromium against the test host, worked with the keyboard
// as a new user would: from a register to Import to Smart Import, a refused ".xls",
// the wizard's six steps on a messy register, the guided column mapping and the scan.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import type { Testhost } from '../lib/testhost';
import { readImportWorkbook } from '../../apps/assetdesk/web/src/import/readImportFile';
import {
  confirmTakeOnDate,
  continueToTakeOnDate,
  openSmartImport as openSmartImportPage,
  press,
  shoot,
  SMART_FIXTURES,
  uploadWorkbook,
} from './smartImportSteps';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;

beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});
afterEach(async () => {
  await page?.close();
  await host?.stop();
  page = undefined;
  host = undefined;
});

const shot = (p: Page, name: string) => shoot(p, host!.dataDir, name);

/** Whether the element shows in the page's view, not below the fold or under a bar: its middle is its own. */
const uncovered = (element: Locator) =>
  element.evaluate((el) => {
    const r = el.getBoundingClientRect();
    const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
    return hit !== null && (hit === el || el.contains(hit));
  });

async function openSmartImport(): Promise<Page> {
  return (await openSmartImportPage(browser, (started) => ({ host, page } = started))).page;
}

describe('smart import', () => {
  it('refuses an .xls file, walks the wizard with the keyboard, maps the columns per sheet and scans', async () => {
    const p = await openSmartImport();
    await p.getByText('Smart Import is a year-end take-on assistant. It never commits assets directly to the live register.').waitFor();
    await uploadWorkbook(p, 'register.xls', Buffer.from('not a workbook'));
    expect(await p.getByTestId('smart-import-error').textContent()).toBe('Smart Import accepts .xlsx workbooks only. Please upload an Excel workbook in .xlsx format.');
    await shot(p, 'smart-import-refused.png');

    await uploadWorkbook(p, 'messy.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-multi-class.xlsx')));
    const wizard = p.getByTestId('smart-import-wizard');
    await wizard.getByText('Smart Import Cleaner · Step 1 of 6').waitFor();
    await wizard.getByText('Workbook: messy.xlsx').waitFor();
    expect(await p.getByTestId('smart-import-error').count()).toBe(0);
    await shot(p, 'smart-import-intro.png');
    // Each step starts on its main button: Enter walks on.
    const next = wizard.getByRole('button', { name: 'Continue' });
    expect(await next.evaluate((button) => button === document.activeElement)).toBe(true);
    await p.keyboard.press('Enter');

    await wizard.getByText('Smart Import Cleaner · Step 2 of 6').waitFor();
    await wizard.getByText('Likely asset sheets: Computers, Vehicles').waitFor();
    // The layout the user picks, then Tolvar's suggestion again.
    await press(wizard.getByRole('radio', { name: 'One sheet contains all assets' }), 'Space');
    expect(await wizard.getByRole('radio', { name: 'One sheet contains all assets' }).isChecked()).toBe(true);
    // Tab leaves the radio group for the suggestion button.
    await p.keyboard.press('Tab');
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Use Tolvar’s suggestion');
    await p.keyboard.press('Enter');
    expect(await wizard.getByRole('radio', { name: 'Multiple sheets contain different asset classes' }).isChecked()).toBe(true);
    await shot(p, 'smart-import-structure.png');
    await press(next);

    await wizard.getByRole('heading', { name: 'Which sheets contain assets?' }).waitFor();
    const sheets = wizard.getByTestId('wizard-sheets').getByRole('checkbox');
    expect(await sheets.evaluateAll((boxes) => boxes.map((box) => (box as HTMLInputElement).checked))).toEqual([true, true, false, false, false]);
    await p.keyboard.press('Enter');
    await wizard.getByRole('heading', { name: 'Do the selected sheets use the same column layout?' }).waitFor();
    await press(wizard.getByRole('radio', { name: 'No, some sheets use different columns' }), 'Space');
    await press(next);

    await wizard.getByRole('heading', { name: 'Confirm the take-on date' }).waitFor();
    await wizard.getByText('Tolvar found 2024-02-29 in the mapped financial headers. Check it before confirming.').waitFor();
    const onward = wizard.getByRole('button', { name: 'Continue to mapping review' });
    expect(await onward.isDisabled()).toBe(true);
    // Enter on the disabled step goes nowhere; focus sits in the date field.
    const date = wizard.getByLabel('Take-on date');
    expect(await date.evaluate((field) => field === document.activeElement)).toBe(true);
    await p.keyboard.press('Control+A');
    await p.keyboard.type('2026-02-28');
    await p.keyboard.press('Enter');
    await press(wizard.getByRole('button', { name: 'Confirm take-on date' }));
    await wizard.getByText('Confirmed: 2026-02-28').waitFor();
    await shot(p, 'smart-import-take-on.png');
    await press(onward);

    // The sheets use different columns: one mapping per sheet.
    const mapping = p.getByTestId('smart-import-mapping');
    await mapping.getByText('2 sheets included · 3 sheets excluded').waitFor();
    expect(await mapping.getByRole('combobox', { name: 'Sheet' }).inputValue()).toBe('Computers');
    expect(await wizard.count()).toBe(0);
    const nbv = mapping.getByRole('combobox', { name: 'Field for Column 6 (F)' });
    expect(await nbv.inputValue()).toBe('carryingAmount');
    await nbv.focus();
    await nbv.selectOption('cost');
    await mapping.getByText('Moved Cost from Column 4 (D) to Column 6 (F).').waitFor();
    expect(await mapping.getByRole('combobox', { name: 'Field for Column 4 (D)' }).inputValue()).toBe('ignore');
    await shot(p, 'smart-import-mapping.png');

    // Back to the take-on step and forward again keeps the confirmed date.
    await press(mapping.getByRole('button', { name: 'Back' }));
    await wizard.getByText('Confirmed: 2026-02-28').waitFor();
    await press(onward);
    await mapping.waitFor();
    await press(mapping.getByRole('button', { name: 'Confirm columns and scan' }));
    // The review screen takes the scan's place: the sheets with the rows read from each and their actions.
    const review = p.getByTestId('smart-import-review');
    await review.getByRole('heading', { name: 'Tolvar did the first pass' }).waitFor();
    await review.getByText('Year-end take-on date: 2026-02-28 (confirmed)').waitFor();
    const sheetTable = review.getByRole('region', { name: 'Sheets' });
    expect(await sheetTable.locator('tbody tr').evaluateAll((rows) => rows.map((row) => {
      const cells = [...row.querySelectorAll('td')];
      return [cells[0].textContent, cells[1].textContent, cells[4].textContent, cells[5].querySelector('select')!.value];
    }))).toEqual([
      ['Computers', '7', 'Include', 'include'],
      ['Vehicles', '4', 'Include', 'include'],
      ['Movement 2024', '0', 'Exclude', 'exclude'],
      ['Notes', '0', 'Exclude', 'exclude'],
      ['Expected', '0', 'Exclude', 'exclude'],
    ]);
    // The register gives no useful lives, so the normal import would refuse every active
    // row: none is counted as written, and the readiness sentence says so.
    await review.getByTestId('review-readiness').getByText('Some active assets would be rejected by the normal importer. Review the blocked rows before downloading.').waitFor();
    await press(review.getByText('Scan details — confidence guide, structure and sheet notes'));
    const written = review.locator('dt', { hasText: 'Will be written to template' }).locator('xpath=following-sibling::dd[1]');
    expect(await written.textContent()).toBe('0 rows');
    await shot(p, 'smart-import-review.png');
    const vehicles = review.getByRole('combobox', { name: 'User action for Vehicles' });
    await vehicles.focus();
    await vehicles.selectOption('exclude');
    await review.getByText('5 detected · 1 included · 4 excluded — excluded: Vehicles, Movement 2024, Notes, Expected').waitFor();
    expect(await written.textContent()).toBe('0 rows');
    await vehicles.selectOption('include');
    expect(await written.textContent()).toBe('0 rows');
    // Unticking a row keeps it off the class sheets.
    await press(review.getByRole('button', { name: /^Ready \(/ }));
    const tick = review.getByRole('checkbox', { name: /^Reviewed: Vehicles row / }).first();
    await press(tick, 'Space');
    expect(await tick.isChecked()).toBe(false);
    expect(await written.textContent()).toBe('0 rows');
    await shot(p, 'smart-import-review-unticked.png');
    expect(await mapping.count()).toBe(0);
    await p.getByTestId('smart-import-upload').getByText('Upload workbook & take-on date — messy.xlsx · 2026-02-28').waitFor();
    expect(await p.getByTestId('smart-import-upload').evaluate((details) => (details as HTMLDetailsElement).open)).toBe(false);
    await shot(p, 'smart-import-scanned.png');

    // The download: a queued path whose parent is a file makes the write fail with its
    // sentence and nothing claims a save; then a save to a real path.
    const button = review.getByRole('button', { name: 'Download Clean Tolvar Import Template' });
    expect(await button.isDisabled()).toBe(false);
    const blocker = join(host!.dataDir, 'plain-file');
    writeFileSync(blocker, 'not a folder');
    await host!.queueDialogAnswers([join(blocker, 'messy_tolvar_clean_template.xlsx')]);
    await press(button);
    expect(await p.getByTestId('smart-import-error').textContent()).toBe('Cannot create directory: Not a directory');
    expect(await p.getByTestId('smart-import-saved').count()).toBe(0);
    expect(await uncovered(p.getByTestId('smart-import-error'))).toBe(true);
    await p.getByTestId('smart-import-error').scrollIntoViewIfNeeded();
    await shot(p, 'smart-import-save-failed.png');
    const target = join(host!.dataDir, 'exports', 'clean.xlsx');
    await host!.queueDialogAnswers([target]);
    await press(button);
    await p.getByTestId('smart-import-saved').getByText(`Clean import template saved to ${target}.`).waitFor();
    expect(await p.getByTestId('smart-import-error').count()).toBe(0);
    expect(await uncovered(p.getByTestId('smart-import-saved'))).toBe(true);
    const dialogs = (await host!.opened()).filter((o) => o.kind === 'save_dialog');
    expect(dialogs.map((o) => [o.title, o.defaultPath])).toEqual([
      ['Download Clean Tolvar Import Template', 'messy_tolvar_clean_template.xlsx'],
      ['Download Clean Tolvar Import Template', 'messy_tolvar_clean_template.xlsx'],
    ]);
    // The normal import's reader takes the saved workbook: no row in error, no review sheet read as assets.
    const read = readImportWorkbook(new Uint8Array(readFileSync(target)), [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    expect(XLSX.read(readFileSync(target)).SheetNames).toContain('Import Summary');
    await p.getByTestId('smart-import-saved').scrollIntoViewIfNeeded();
    await shot(p, 'smart-import-saved.png');

    await press(p.getByRole('button', { name: 'Back to Historical Import' }));
    await p.getByRole('heading', { name: 'Historical Import' }).waitFor();
  });

  it('takes a class decision on the review screen with the keyboard and shows its notice', async () => {
    const p = await openSmartImport();
    await uploadWorkbook(p, 'tabs.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-class-tabs.xlsx')));
    // Tolvar's suggestions all the way to the take-on date.
    const wizard = await continueToTakeOnDate(p);
    await confirmTakeOnDate(p);
    await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));
    await press(p.getByTestId('smart-import-mapping').getByRole('button', { name: 'Confirm columns and scan' }));

    const review = p.getByTestId('smart-import-review');
    const tabs = review.getByRole('region', { name: 'Unknown sheet tabs need a class decision' });
    await tabs.getByText('Toerusting van die plaas', { exact: true }).waitFor();
    await press(review.getByText('Scan details — confidence guide, structure and sheet notes'));
    const written = review.locator('dt', { hasText: 'Will be written to template' }).locator('xpath=following-sibling::dd[1]');
    const writtenBefore = await written.textContent();
    expect(await review.getByTestId('review-notice').count()).toBe(0);
    await shot(p, 'smart-import-review-tabs.png');
    await press(tabs.getByRole('button', { name: 'Create custom class' }));
    expect(await review.getByTestId('review-notice').textContent()).toBe('Toerusting van die plaas class decision applied.');
    await tabs.waitFor({ state: 'detached' });
    await review.getByRole('heading', { name: 'Custom classes to be created' }).waitFor();
    // No row of the register carries a useful life: the normal import would refuse them
    // all, so the class decision brings none onto the class sheets.
    expect([writtenBefore, await written.textContent()]).toEqual(['0 rows', '0 rows']);
    await shot(p, 'smart-import-review-decided.png');
  });

  it('cancel on the first step drops the workbook and the wizard', async () => {
    const p = await openSmartImport();
    await uploadWorkbook(p, 'messy-two-years.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-two-years.xlsx')));
    const wizard = p.getByTestId('smart-import-wizard');
    await wizard.getByText('Smart Import Cleaner · Step 1 of 6').waitFor();
    await p.keyboard.press('Escape');
    await wizard.waitFor({ state: 'detached' });
    expect(await p.getByTestId('smart-import-warnings').count()).toBe(0);
  });
  it('asks how one sheet shows its classes, then lets the mapping dialog scan another sheet per sheet', async () => {
    const p = await openSmartImport();
    await uploadWorkbook(p, 'far.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-year-families.xlsx')));
    const wizard = p.getByTestId('smart-import-wizard');
    await wizard.getByText('Smart Import Cleaner · Step 1 of 6').waitFor();
    await p.keyboard.press('Enter');
    await wizard.getByText('"FAR" looks like the main asset sheet.').waitFor();
    await p.keyboard.press('Enter');
    await wizard.getByRole('heading', { name: 'How does this sheet show asset classes?' }).waitFor();
    await press(wizard.getByRole('radio', { name: 'There is a class/category column' }), 'Space');
    await press(wizard.getByRole('button', { name: 'Continue' }));
    await wizard.getByRole('heading', { name: 'Confirm the take-on date' }).waitFor();
    // Back returns to the class question, which led here.
    await press(wizard.getByRole('button', { name: 'Back' }));
    await wizard.getByRole('heading', { name: 'How does this sheet show asset classes?' }).waitFor();
    expect(await wizard.getByRole('radio', { name: 'There is a class/category column' }).isChecked()).toBe(true);
    await p.keyboard.press('Enter');
    await p.keyboard.type('2026-02-28');
    await p.keyboard.press('Enter');
    await press(wizard.getByRole('button', { name: 'Confirm take-on date' }));
    await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));

    const mapping = p.getByTestId('smart-import-mapping');
    const scanned = mapping.getByTestId('mapping-sheets');
    await scanned.getByText('Choose which sheets Tolvar should scan').waitFor();
    expect(await scanned.getByRole('checkbox').evaluateAll((boxes) => boxes.map((box) => (box as HTMLInputElement).checked))).toEqual([true, false, false, false]);
    await mapping.getByText('Header row: 1. Sample rows shown below are only a preview — no assets have been imported.').waitFor();
    // Including the hidden older register lists it for its own mapping.
    await press(scanned.getByRole('checkbox').nth(1), 'Space');
    const sheet = mapping.getByRole('combobox', { name: 'Sheet' });
    await sheet.waitFor();
    await sheet.focus();
    await sheet.selectOption('Old FAR');
    await mapping.getByRole('combobox', { name: 'Field for Column 1 (A)' }).waitFor();
    await shot(p, 'smart-import-per-sheet.png');
    // Useful life on a cost column is flagged.
    const cost = mapping.getByRole('combobox', { name: 'Field for Column 2 (B)' });
    await cost.focus();
    await cost.selectOption('usefulLife');
    await mapping.getByText('This column looks like a cost/book-value amount, not a useful life or rate.').waitFor();
    await press(mapping.getByRole('button', { name: 'Cancel' }));
    await mapping.waitFor({ state: 'detached' });
    expect(await wizard.count()).toBe(0);
  });
});
