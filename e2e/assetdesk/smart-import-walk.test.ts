// Smart Import from end to end as a new user works it, in Chromium against the test
// host with the keyboard: from a register to Import to Smart Import, a refused ".xls",
// a messy register uploaded as "messy.xlsx", the wizard answered, the take-on date
// confirmed, the mapping checked and the scan; a sheet excluded and included again
// with its class decisions kept, one row classed alone and three together, the
// Computer rates converted, one disposal pair confirmed and one left unresolved, every
// warning accepted; the clean workbook downloaded to a queued path, then imported
// through Historical Import and committed, and the register on disk checked against the rows the workbook wrote;
// then the same file uploaded and scanned again, the memory banner listing only the
// decisions not taken again.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { readImportWorkbook } from '../../apps/assetdesk/web/src/import/readImportFile';
import { messyByExcelJs } from '../../apps/assetdesk/web/src/smartImport/fixtures/writeMessyWorkbook';
import { WALK_REGISTER } from '../../apps/assetdesk/web/src/smartImport/fixtures/walkRegister';
import { openSmartImport, press, shoot, uploadWorkbook } from './smartImportSteps';

const harness = browserSession('assetdesk', { hostPerTest: true });

const shot = (p: Page, name: string) => shoot(p, harness.host.dataDir, name);

/** The rows of a review sheet below its header row (the row whose first cell is `firstHeader`), keyed by that row's cells. */
function sheetTable(bytes: Buffer, sheetName: string, firstHeader: string): Array<Record<string, unknown>> {
  const book = XLSX.read(bytes);
  const sheet = book.Sheets[sheetName];
  if (!sheet) throw new Error(`no sheet ${sheetName}; the workbook has ${book.SheetNames.join(', ')}`);
  const grid = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, defval: '' });
  const at = grid.findIndex((cells) => cells[0] === firstHeader);
  if (at < 0) throw new Error(`no header ${firstHeader} on ${sheetName}`);
  const header = grid[at]!.map(String);
  return grid.slice(at + 1).map((cells) => Object.fromEntries(header.map((name, i) => [name, cells[i]])));
}

/**
 * Answers the wizard for the uploaded "messy.xlsx" as the user would with the keyboard
 * (every sheet, different layouts, take-on date 2026-02-28), checks the mapping of the
 * first sheet and scans.
 */
async function answerWizardAndScan(p: Page): Promise<void> {
  const wizard = p.getByTestId('smart-import-wizard');
  await wizard.getByText('Smart Import Cleaner · Step 1 of 6').waitFor();
  await wizard.getByText('Workbook: messy.xlsx').waitFor();
  expect(await p.getByTestId('smart-import-error').count()).toBe(0);
  await p.keyboard.press('Enter');
  await wizard.getByText('Smart Import Cleaner · Step 2 of 6').waitFor();
  await wizard.getByText('Likely asset sheets: Computers, Vehicles, Sundry, Spares').waitFor();
  await p.keyboard.press('Enter');
  await wizard.getByRole('heading', { name: 'Which sheets contain assets?' }).waitFor();
  expect(await wizard.getByTestId('wizard-sheets').getByRole('checkbox').evaluateAll((boxes) => boxes.map((box) => (box as HTMLInputElement).checked))).toEqual([true, true, true, true]);
  await p.keyboard.press('Enter');
  await wizard.getByRole('heading', { name: 'Do the selected sheets use the same column layout?' }).waitFor();
  await press(wizard.getByRole('radio', { name: 'No, some sheets use different columns' }), 'Space');
  await press(wizard.getByRole('button', { name: 'Continue' }));
  await wizard.getByRole('heading', { name: 'Confirm the take-on date' }).waitFor();
  const date = wizard.getByLabel('Take-on date');
  expect(await date.evaluate((field) => field === document.activeElement)).toBe(true);
  await p.keyboard.press('Control+A');
  await p.keyboard.type('2026-02-28');
  await p.keyboard.press('Enter');
  await press(wizard.getByRole('button', { name: 'Confirm take-on date' }));
  await wizard.getByText('Confirmed: 2026-02-28').waitFor();
  await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));

  const mapping = p.getByTestId('smart-import-mapping');
  await mapping.getByText('4 sheets included').waitFor();
  expect(await mapping.getByRole('combobox', { name: 'Sheet' }).inputValue()).toBe('Computers');
  expect(await mapping.getByRole('combobox', { name: 'Field for Column 4 (D)' }).inputValue()).toBe('cost');
  expect(await mapping.getByRole('combobox', { name: 'Field for Column 6 (F)' }).inputValue()).toBe('depreciationRate');
  await press(mapping.getByRole('button', { name: 'Confirm columns and scan' }));
  await p.getByTestId('smart-import-review').getByRole('heading', { name: 'Tolvar did the first pass' }).waitFor();
}

describe('smart import walk', () => {
  it('takes a messy register from upload to a committed import by the keyboard', async () => {
    const session = await openSmartImport(harness.browser, (started) => harness.adopt(started));
    const p = session.page;
    await uploadWorkbook(p, 'messy.xls', Buffer.from('not a workbook'));
    expect(await p.getByTestId('smart-import-error').textContent()).toBe('Smart Import accepts .xlsx workbooks only. Please upload an Excel workbook in .xlsx format.');

    const source = Buffer.from(await messyByExcelJs(WALK_REGISTER));
    await uploadWorkbook(p, 'messy.xlsx', source);
    await answerWizardAndScan(p);
    const review = p.getByTestId('smart-import-review');
    await review.getByText('Year-end take-on date: 2026-02-28 (confirmed)').waitFor();
    await press(review.getByText('Scan details — confidence guide, structure and sheet notes'));
    const written = review.locator('dt', { hasText: 'Will be written to template' }).locator('xpath=following-sibling::dd[1]');
    // "Will be written to template" as a number of rows.
    const rowsWritten = async () => Number(/^(\d+) rows?$/.exec((await written.textContent()) ?? '')![1]);
    const scanned = await rowsWritten();
    await shot(p, 'walk-review.png');

    // The spares tab is no asset register: excluded by its class decision.
    const unknownTabs = review.getByRole('region', { name: 'Unknown sheet tabs need a class decision' });
    const excludeSpares = () => press(unknownTabs.locator('div', { has: p.locator('p', { hasText: /^Spares$/ }) }).last().getByRole('button', { name: 'Exclude sheet' }));
    await excludeSpares();
    await expect.poll(() => review.getByTestId('review-notice').textContent()).toBe('Spares excluded from Smart Import.');
    expect(await rowsWritten()).toBe(scanned);

    // One unclassified row classed on its own, three chosen together and confirmed at once.
    await press(review.getByRole('button', { name: /^Unclassified \(4\)$/ }));
    const rowClass = (row: number) => review.getByRole('combobox', { name: `Class for Sundry row ${row}` });
    await rowClass(2).focus();
    await p.keyboard.type('Comp');
    await p.keyboard.press('Tab');
    await p.keyboard.press('Enter');
    await expect.poll(() => review.getByTestId('review-notice').textContent()).toBe('Row assigned to Computer and recorded in Decisions.');
    await press(review.getByRole('button', { name: /^Clear issue focus/ }));
    await press(review.getByRole('button', { name: /^Unclassified \(3\)$/ }));
    for (const row of [3, 4, 5]) {
      await rowClass(row).focus();
      await p.keyboard.type('Furn');
    }
    await press(review.getByRole('button', { name: 'Confirm all selected' }));
    await expect.poll(() => review.getByTestId('review-notice').textContent()).toBe('3 rows assigned and recorded separately in Decisions.');
    const classed = await rowsWritten();
    expect(classed).toBe(scanned + 4);
    await shot(p, 'walk-classed.png');

    // Sundry excluded and included again: its rows come back with their classes.
    const sundry = review.getByRole('combobox', { name: 'User action for Sundry' });
    await sundry.focus();
    await sundry.selectOption('exclude');
    await review.getByText(/^4 detected · 2 included · 2 excluded — excluded: (Spares, Sundry|Sundry, Spares)$/).waitFor();
    await expect.poll(rowsWritten).toBe(classed - 4);
    await sundry.selectOption('include');
    await expect.poll(rowsWritten).toBe(classed);
    await press(review.getByRole('button', { name: /^Clear issue focus/ }));
    await press(review.getByRole('button', { name: /^All Rows/ }));
    const sundryRows = review.getByTestId('review-row-table').locator('tbody tr', { has: p.getByRole('cell', { name: 'Sundry', exact: true }) });
    expect(await sundryRows.evaluateAll((rows) => rows.map((row) => [...row.querySelectorAll('td')].map((cell) => cell.textContent)))
      .then((rows) => rows.map((cells) => [cells[3], cells[4], cells[1]]))).toEqual([
      ['Item 101', 'Computer', 'Ready'],
      ...['Item 102', 'Item 103', 'Item 104'].map((name) => [name, 'Furniture & fittings', 'Ready']),
    ]);
    await shot(p, 'walk-included-again.png');

    // The Computer rates converted to useful lives from their card.
    const bands = review.getByTestId('review-bands');
    await press(bands.getByRole('article', { name: 'Computers - Depreciation rate found' }).getByRole('button', { name: 'Convert dep rate to useful life' }));
    await expect.poll(rowsWritten).toBe(classed + 2);
    // One pair confirmed as a disposal, the other left unresolved, in the pair review.
    await press(bands.getByRole('button', { name: 'Review disposal-pair treatment' }));
    const dialog = p.getByRole('dialog', { name: 'Smart Import issue review' });
    await dialog.waitFor();
    await press(dialog.getByTestId('pair-disposal_pair_1').getByRole('button', { name: 'Confirm Disposal' }));
    await press(dialog.getByTestId('pair-disposal_pair_2').getByRole('button', { name: 'Leave unresolved' }));
    await shot(p, 'walk-pairs.png');
    await p.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });

    // Every warning accepted as the register states it: the vehicle entered twice is written twice.
    await press(review.getByRole('button', { name: /^Accept all \d+ warnings? — keep as the register states$/ }));
    await expect.poll(() => review.getByTestId('review-notice').first().textContent()).toMatch(/^Accepted 1 warning group — values stay exactly as the register states\./);
    await shot(p, 'walk-accepted.png');
    expect(await rowsWritten()).toBe(classed + 4);

    // The download, to a path queued for the save dialog.
    const target = join(harness.host.dataDir, 'exports', 'messy_tolvar_clean_template.xlsx');
    await harness.host.queueDialogAnswers([target]);
    await press(review.getByRole('button', { name: 'Download Clean Tolvar Import Template' }));
    await p.getByTestId('smart-import-saved').getByText(`Clean import template saved to ${target}.`).waitFor();
    expect(await p.getByTestId('smart-import-error').count()).toBe(0);
    const dialogs = (await harness.host.opened()).filter((o) => o.kind === 'save_dialog');
    expect(dialogs.map((o) => [o.title, o.defaultPath])).toEqual([['Download Clean Tolvar Import Template', 'messy_tolvar_clean_template.xlsx']]);
    await p.getByTestId('smart-import-saved').scrollIntoViewIfNeeded();
    await shot(p, 'walk-saved.png');

    const clean = readFileSync(target);
    const read = readImportWorkbook(new Uint8Array(clean), [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    const names = read.rows.map((row) => row.parsed.name);
    expect(names).toEqual(['Dell laptop', 'HP printer', 'Item 101', 'Toyota Hilux', 'Toyota Hilux', 'Item 102', 'Item 103', 'Item 104']);
    expect(await rowsWritten()).toBe(names.length);
    // One single-row and three bulk class confirmations, each on its own line.
    const decisions = sheetTable(clean, 'Detail — Decisions', 'Decision Type');
    expect(decisions.filter((line) => line['Decision Type'] === 'Row class confirmation').map((line) => [line['Action'], line['Note']])).toEqual([
      ['Confirmed as Computer', 'Single-row confirmation (Sundry_2)'],
      ...[3, 4, 5].map((row) => ['Confirmed as Furniture & fittings', `Bulk confirmation (Sundry_${row})`]),
    ]);
    // The reconciliation and each source sheet's tie-out agree.
    const summary = XLSX.utils.sheet_to_json<unknown[]>(XLSX.read(clean).Sheets['Import Summary']!, { header: 1, defval: '' });
    const verdicts = summary.flat().filter((cell): cell is string => typeof cell === 'string' && /^(PASS|FAIL)\b/.test(cell));
    expect(verdicts).toEqual(['PASS — all captured source rows reconcile', ...Array(3).fill('PASS — written + not written = found')]);
    const disposals = sheetTable(clean, 'Smart Import Disposals', 'Disposal Status');
    expect(disposals.map((line) => [line['Disposal Status'], line['Asset Code']])).toEqual([
      ['Confirmed disposal', 'C-003'],
      ['Unresolved - accountant review required', 'V-02'],
    ]);

    // The clean workbook through Historical Import, committed to the register.
    await press(p.getByRole('button', { name: 'Back to Historical Import' }));
    await p.getByRole('heading', { name: 'Historical Import' }).waitFor();
    const chooser = p.waitForEvent('filechooser');
    await press(p.getByRole('button', { name: 'Choose a file' }));
    await (await chooser).setFiles(target);
    await p.getByTestId('staging-summary').getByText(`${names.length} valid · 0 errors · ${names.length} total rows`).waitFor();
    await shot(p, 'walk-staged.png');
    await press(p.getByRole('button', { name: /^Commit Valid Assets/ }));
    const confirm = p.getByTestId('import-confirm');
    await confirm.getByRole('heading', { name: 'Confirm Import' }).waitFor();
    await press(confirm.getByRole('button', { name: 'Confirm & Commit to Ledger' }));
    await p.getByTestId('import-banner').getByText('Import complete.').waitFor();
    await shot(p, 'walk-committed.png');
    const register = JSON.parse(readFileSync(session.registerPath, 'utf8'));
    expect(register.assets.map((asset: { name: string }) => asset.name)).toEqual(['Laptop COMP0001', ...names]);

    // The same file again, from Historical Import to Smart Import.
    await press(p.getByRole('button', { name: 'Open Smart Import Assistant' }).first());
    await p.getByTestId('smart-import-page').waitFor();
    await uploadWorkbook(p, 'messy.xlsx', source);
    await answerWizardAndScan(p);
    // The memory banner names what was decided at the download and is not decided now;
    // the sheet class decisions Tolvar takes itself and the same take-on date are not listed.
    const banner = review.getByTestId('memory-banner');
    await banner.waitFor();
    expect(await banner.getByRole('heading').textContent()).toBe('You cleaned this workbook before, and 2 decisions you took then are not taken now');
    expect(await banner.getByRole('listitem').allTextContents()).toEqual(['"Spares" excluded', '1 depreciation treatments set last time']);
    await banner.scrollIntoViewIfNeeded();
    await shot(p, 'walk-memory-banner.png');
    // Each decision taken again leaves the list.
    await excludeSpares();
    await expect.poll(() => banner.getByRole('listitem').allTextContents()).toEqual(['1 depreciation treatments set last time']);
    expect(await banner.getByRole('heading').textContent()).toBe('You cleaned this workbook before, and 1 decision you took then are not taken now');
    await press(review.getByTestId('review-bands').getByRole('article', { name: 'Computers - Depreciation rate found' }).getByRole('button', { name: 'Convert dep rate to useful life' }));
    await banner.waitFor({ state: 'detached' });
  });
});
