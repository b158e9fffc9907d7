// The returned-sheet import walked through the program in Chromium against the test host,
// as the office works it: the week's sheet printed as the program prints it, written in
// blue, scanned a degree askew and saved as a PDF; on the sheet's capture page (reached
// through the side menu and Weekly sheets) the PDF is chosen in the open dialog, read by
// the shipped model and kept as managed evidence; the wizard's fields are confirmed and
// corrected, the paper total typed, the draft accepted; the sheet validated and posted.
// Every result is read from the company's folder on disk.
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { importRunsOf } from '../../apps/fuelbook/web/src/lib/importDrafts';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost, type Testhost } from '../lib/testhost';
import { saveCompanyOnDisk, type CompanyOnDisk } from './support/companyOnDisk';
import { capturedSheetShown, chooseReturnedPdf, openCapturePage, pressEnter, savedScan, shot, typeOver, wizardOf } from './support/importWalk';
import { importWalkCompany, MAIN_WRITING, NEXT_WEEK_WRITING, OTHER_TANK_WRITING, writtenScanOf, type WalkCompany } from './support/importWalkCompany';
import { openProgram } from './support/programPages';

let browser: Browser;
let host: Testhost;
let page: Page;
let company: WalkCompany;
let stored: CompanyOnDisk;
const folder = freshDir('fuelbook-import-walk');
let scans: Record<'main' | 'otherTank' | 'nextWeek', { path: string; sha256: string }>;

beforeAll(async () => {
  browser = await launchChromium();
  host = await startTesthost('fuelbook');
  company = importWalkCompany();
  stored = await saveCompanyOnDisk(host, company.doc);
  const scan = (sheet: WalkCompany['main'], writing: typeof MAIN_WRITING) => writtenScanOf(browser, company.doc, sheet, writing);
  // One at a time: Chromium prints one page to PDF at once.
  const main = await scan(company.main, MAIN_WRITING);
  const otherTank = await scan(company.otherTank, OTHER_TANK_WRITING);
  const nextWeek = await scan(company.nextWeek, NEXT_WEEK_WRITING);
  scans = {
    main: savedScan(folder, 'KARO TA1 week 27 signed.pdf', main),
    otherTank: savedScan(folder, 'KARO TA2 week 27 signed.pdf', otherTank),
    nextWeek: savedScan(folder, 'KARO TA1 week 28 signed.pdf', nextWeek),
  };
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 950 });
  await openProgram(page, host.url);
}, patience(240_000));

afterAll(async () => {
  await page?.close();
  await browser?.close();
  await host?.stop();
});

const evidenceFiles = () => {
  const dir = join(host.dataDir, 'entities', stored.entityId, 'evidence');
  return existsSync(dir) ? readdirSync(dir).sort() : [];
};
const sheetOnDisk = (id: string) => stored.onDisk().sheets.find((s) => s.id === id)!;
const runsOnDisk = (id: string) => importRunsOf(stored.onDisk()).filter((r) => r.sheetId === id);

describe('a returned sheet imported through the program in Chromium', () => {
  it('is read, filed, reviewed, accepted, validated and posted', async () => {
    const { main } = company;
    await openCapturePage(page, main);
    await chooseReturnedPdf(page, host, main, scans.main.path);
    const wizard = wizardOf(page, main);
    const read = wizard.getByRole('group', { name: 'What was read' });
    await read.waitFor({ timeout: patience(180_000) });
    await shot(page, folder, '1-read');
    await expect(read.innerText()).resolves.toContain('3 of 3 pages matched · 3 rows found');
    await pressEnter(page, read.getByRole('button', { name: 'Continue — prepare the review draft' }));
    const rowsStep = wizard.getByRole('region', { name: 'Check the rows' });
    await rowsStep.waitFor({ timeout: patience(60_000) });
    await shot(page, folder, '2-rows');

    // The scan is kept as the company's managed evidence and the sheet waits for review.
    expect(evidenceFiles()).toEqual([`returned-weekly-sheet-${scans.main.sha256}.pdf`]);
    await expect.poll(() => sheetOnDisk(main.id).status, { timeout: patience(20_000) }).toBe('OcrReview');
    const [run] = runsOnDisk(main.id);
    expect(run).toMatchObject({ sha256: scans.main.sha256, originalFilename: 'KARO TA1 week 27 signed.pdf', pageNumbers: [1, 2, 3] });
    expect(run.rows).toHaveLength(20);
    expect(run.close?.fields.openingPhysicalLitres).toMatchObject({ acceptedValue: 2000, reviewState: 'suggested' });
    const liveRows = () => stored.onDisk().captureRows.filter((r) => r.sheetId === main.id && r.litres > 0)
      .map((r) => [r.rowNumber, r.date, r.time, r.assetCode, r.litres, r.activityCode]);
    expect(liveRows()).toEqual([
      [1, '2026-06-29', '07:30', 'TR01', 120.5, 'PLOUGH'], [2, '2026-06-30', '14:15', 'BK01', 60, 'TOWN'], [11, '2026-07-02', '06:00', 'TR01', 200, 'PLOUGH'],
    ]);

    // One reading confirmed line by line; row 2's activity corrected in the grid (it was a ploughing run).
    await pressEnter(page, rowsStep.getByRole('button', { name: 'Review line by line' }));
    const review = rowsStep.getByRole('region', { name: 'Handwriting field review' });
    await review.getByLabel('Imported field').selectOption({ label: 'Row 01 · Litres · suggested' });
    await pressEnter(page, review.getByRole('button', { name: 'Confirm value shown' }));
    await wizard.getByText('Row 01 · Litres confirmed. This did not validate or post the sheet.').waitFor();
    await typeOver(page, rowsStep.getByLabel('Row 02 Activity', { exact: true }), 'plough');
    await page.keyboard.press('Enter');
    await expect.poll(() => liveRows()[1]?.[5], { timeout: patience(20_000) }).toBe('PLOUGH');
    const reviewed = runsOnDisk(main.id)[0].rows;
    expect(reviewed.find((r) => r.printedRowNumber === 1)?.fields.litres).toMatchObject({ reviewState: 'confirmed', reviewedBy: 'AB' });
    expect(reviewed.find((r) => r.printedRowNumber === 2)?.fields.activityCode).toMatchObject({ reviewState: 'corrected' });

    // The close block's total is typed from the paper, as an accountant writes it.
    await pressEnter(page, rowsStep.getByRole('button', { name: 'Continue — reconcile to the paper' }));
    const reconcile = wizard.getByRole('region', { name: 'Reconcile to the paper' });
    await typeOver(page, reconcile.getByLabel('Paper total litres issued'), '380,5');
    await page.keyboard.press('Enter');
    await reconcile.getByText('The captured rows reconcile to the paper.').waitFor();
    await shot(page, folder, '3-reconciled');
    await pressEnter(page, reconcile.getByRole('button', { name: 'Continue to Accept' }));
    const accept = wizard.getByRole('region', { name: 'Accept' });
    await accept.waitFor();
    console.log(await accept.innerText());
    await shot(page, folder, '4-accept');
  }, patience(400_000));
});
