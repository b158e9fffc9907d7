// A new user's road from a client's messy register, as another spreadsheet library
// (Debian's python3-openpyxl) writes it, to a saved register and an audit pack, in
// Chromium against the test host and by the keyboard: Import, Smart Import with the
// workbook, the wizard's suggestions and the take-on date, the scan, every warning
// accepted, the clean workbook saved, that workbook through Historical Import and
// committed, then the Reports page's full export. The register and the pack are read
// back from disk.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { messyRegisterSheets, writeThirdPartyWorkbook } from '../../apps/assetdesk/web/src/import/thirdPartyRegister';
import { confirmTakeOnDate, continueToTakeOnDate, openSmartImport, press, shoot, uploadWorkbook } from './smartImportSteps';
import { patience } from '../lib/patience';

const harness = browserSession('assetdesk', { hostPerTest: true });

const shot = (p: Page, name: string) => shoot(p, harness.host.dataDir, name);

/** Where the keyboard is: the focused element's test id, else its accessible label, else its text. */
const focused = (p: Page) =>
  p.evaluate(() => {
    const el = document.activeElement;
    if (!el || el === document.body) return 'the page body';
    return el.getAttribute('data-testid') ?? el.getAttribute('aria-label') ?? el.textContent ?? '';
  });

describe('the road from a third-party register', () => {
  it('takes the messy register to a saved register and an audit pack by the keyboard', async () => {
    const session = await openSmartImport(harness.browser, (started) => harness.adopt(started));
    const p = session.page;
    const source = Buffer.from(writeThirdPartyWorkbook(join(harness.host.dataDir, 'client-register.xlsx'), messyRegisterSheets()));
    await uploadWorkbook(p, 'client-register.xlsx', source);
    await continueToTakeOnDate(p);
    await confirmTakeOnDate(p, '2025-02-28');
    const wizard = p.getByTestId('smart-import-wizard');
    await wizard.getByText('Confirmed: 2025-02-28').waitFor();
    await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));
    const mapping = p.getByTestId('smart-import-mapping');
    await press(mapping.getByRole('button', { name: 'Confirm columns and scan' }));
    const review = p.getByTestId('smart-import-review');
    await review.getByRole('heading', { name: 'Tolvar did the first pass' }).waitFor();
    await shot(p, 'road-review.png');

    // Every warning accepted as the register states it: the printer listed twice is
    // written once, the disposals sheet stays out of active assets.
    await press(review.getByRole('button', { name: /^Accept all \d+ warnings? — keep as the register states$/ }));
    await expect.poll(() => review.getByTestId('review-notice').first().textContent()).toMatch(/^Accepted \d+ warning groups? — values stay exactly as the register states\./);
    // The offer has left the page; the notice of what was done holds the keyboard.
    await expect.poll(() => focused(p)).toBe('review-notice');
    const target = join(harness.host.dataDir, 'exports', 'client-register_tolvar_clean_template.xlsx');
    await harness.host.queueDialogAnswers([target]);
    await press(review.getByRole('button', { name: 'Download Clean Tolvar Import Template' }));
    await p.getByTestId('smart-import-saved').getByText(`Clean import template saved to ${target}.`).waitFor();
    // The keyboard stays on the download button, so Tab goes on from there.
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Download Clean Tolvar Import Template');
    await shot(p, 'road-saved-template.png');

    // The clean workbook through Historical Import, committed to the register.
    await press(p.getByRole('button', { name: 'Back to Historical Import' }));
    await p.getByRole('heading', { name: 'Historical Import' }).waitFor();
    const chooser = p.waitForEvent('filechooser');
    await press(p.getByRole('button', { name: 'Choose a file' }));
    await (await chooser).setFiles(target);
    await p.getByTestId('staging-summary').getByText('4 valid · 0 errors · 4 total rows').waitFor();
    // The drop zone has given way to the staged rows; the summary holds the keyboard.
    await expect.poll(() => focused(p)).toBe('staging-summary');
    // At the window's own width every amount of the staged rows stays on one line ("R12" over "850.00" reads as twelve rand).
    await p.setViewportSize({ width: 1200, height: 1000 });
    const amountLines = await p.getByTestId('staging-table').locator('tbody tr').evaluateAll((rows) =>
      rows.map((row) => {
        const cells = Array.from(row.querySelectorAll('td'));
        const lines = (cell: Element) => {
          const range = document.createRange();
          range.selectNodeContents(cell);
          return new Set(Array.from(range.getClientRects()).map((rect) => Math.round(rect.top))).size;
        };
        return [cells[5]?.textContent, lines(cells[5]!), lines(cells[7]!)];
      }),
    );
    expect(amountLines.map(([cost, ...lines]) => [cost, lines])).toEqual(amountLines.map(([cost]) => [cost, [1, 1]]));
    // …and each row's actions stay in view at the right of the table rather than beyond its scrolled edge.
    const clipped = await p.getByTestId('staging-table').evaluate((table) => {
      const view = table.parentElement!.getBoundingClientRect();
      return Array.from(table.querySelectorAll('tbody button'))
        .filter((button) => button.getBoundingClientRect().right > view.right + 0.5)
        .map((button) => button.getAttribute('aria-label'));
    });
    expect(clipped).toEqual([]);
    await p.setViewportSize({ width: 1400, height: 1000 });
    await shot(p, 'road-staged.png');
    await press(p.getByRole('button', { name: /^Commit Valid Assets/ }));
    const confirm = p.getByTestId('import-confirm');
    await confirm.getByRole('heading', { name: 'Confirm Import' }).waitFor();
    await expect.poll(() => focused(p)).toBe('import-confirm');
    await press(confirm.getByRole('button', { name: 'Confirm & Commit to Ledger' }));
    await p.getByTestId('import-banner').getByText('Import complete.').waitFor();
    await expect.poll(() => focused(p)).toBe('import-banner');

    type Stored = { name: string; cost: number; purchaseDate: string; takeOnDate?: string; takeOnAccDepreciation?: number };
    const register = JSON.parse(readFileSync(session.registerPath, 'utf8')) as { assets: Stored[] };
    // The four assets once each (the printer listed twice is one asset), by purchase date.
    const imported = register.assets
      .slice(1)
      .map((a) => [a.name, a.cost, a.purchaseDate, a.takeOnDate, a.takeOnAccDepreciation])
      .sort((a, b) => String(a[2]).localeCompare(String(b[2])));
    expect(imported).toEqual([
      ['Dell server', 12850, '2019-04-15', '2025-02-28', 12850],
      ['Boardroom table', 24000, '2019-06-01', '2025-02-28', 20000],
      ['Toyota Hilux', 450000, '2021-03-03', '2025-02-28', 360000],
      ['Laser printer', 8999.99, '2022-11-30', '2025-02-28', 4800],
    ]);

    // The audit pack from the Reports page.
    await press(p.getByRole('button', { name: 'Reports', exact: true }));
    await p.getByTestId('ppe-note').waitFor();
    const pack = join(harness.host.dataDir, 'exports', 'audit-pack.xlsx');
    await harness.host.queueDialogAnswers([pack]);
    await press(p.getByRole('button', { name: 'Export the full register to Excel for the auditors' }));
    await p.getByTestId('pack-saved').getByText('Audit pack saved.').waitFor();
    // The button stayed enabled while the pack was written, so the keyboard is still on it.
    expect(await focused(p)).toBe('Export the full register to Excel for the auditors');
    await shot(p, 'road-pack-saved.png');
    const workbook = XLSX.read(readFileSync(pack));
    const texts = new Set(workbook.SheetNames.flatMap((name) => XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[name]!, { header: 1 }).flat().map(String)));
    for (const name of ['Dell server', 'Boardroom table', 'Toyota Hilux', 'Laser printer']) expect(texts.has(name), name).toBe(true);
    expect(workbook.SheetNames).toContain('Register Summary');
  }, patience(240_000));
});
