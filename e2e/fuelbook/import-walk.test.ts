// The returned-sheet import walked through the program in Chromium against the test host,
// as the office works it: the week's sheet printed as the program prints it, written in
// blue, scanned a degree askew and saved as a PDF; on the sheet's capture page (reached
// through the side menu and Weekly sheets) the PDF is chosen in the open dialog, read by
// the shipped model and kept as managed evidence; the wizard's fields are confirmed and
// corrected, the paper total typed, the draft accepted; the sheet validated and posted.
// Every result is read from the company's folder on disk.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { importRunsOf } from '../../apps/fuelbook/web/src/lib/importDrafts';
import { UNAVAILABLE_MARK } from '../../apps/fuelbook/web/src/features/import/readImport';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { startTesthost, type Testhost } from '../lib/testhost';
import { addSecondCompany, saveCompanyOnDisk, type CompanyOnDisk } from './support/companyOnDisk';
import { capturedSheetShown, chooseReturnedPdf, openCapturePage, pressEnter, savedScan, shot, typeOver, wizardOf } from './support/importWalk';
import { importWalkCompany, MAIN_WRITING, NEXT_WEEK_WRITING, OTHER_TANK_WRITING, writtenScanOf, type WalkCompany } from './support/importWalkCompany';
import { openProgram } from './support/programPages';

let browser: Browser;
let host: Testhost;
let page: Page;
let company: WalkCompany;
let stored: CompanyOnDisk;
let otherCompanyId: string;
const folder = freshDir('fuelbook-import-walk');
let scans: Record<'main' | 'otherTank' | 'nextWeek', { path: string; sha256: string }>;

beforeAll(async () => {
  browser = await launchChromium();
  host = await startTesthost('fuelbook');
  company = importWalkCompany();
  stored = await saveCompanyOnDisk(host, company.doc);
  otherCompanyId = await addSecondCompany(host, 'Vlakte Farming CC');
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
    // Pages 1 and 2 each note their blank rows: one note, listed once.
    await read.getByText('1 reading note', { exact: true }).waitFor();
    expect(await read.getByRole('listitem').allInnerTexts()).toEqual(['One or more printed rows appeared blank; manual capture remains available.']);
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

    // The same scan chosen again stops with the duplicate sentence before any copy is made.
    await pressEnter(page, wizard.getByRole('button', { name: '1. Choose the sheet' }));
    await host.queueDialogAnswers([scans.main.path]);
    await pressEnter(page, wizard.getByRole('button', { name: 'Choose a different PDF' }));
    await wizard.getByRole('alert').filter({ hasText: 'This exact PDF is already imported for KARO-TA1-2026-W27. No rows or evidence were duplicated.' })
      .waitFor({ timeout: patience(180_000) });
    await shot(page, folder, '3-again');
    expect(evidenceFiles()).toEqual([`returned-weekly-sheet-${scans.main.sha256}.pdf`]);
    expect(runsOnDisk(main.id)).toHaveLength(1);
    await pressEnter(page, wizard.getByRole('button', { name: '2. Check the rows' }));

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
    await shot(page, folder, '4-reconciled');
    await pressEnter(page, reconcile.getByRole('button', { name: 'Continue to Accept' }));
    const accept = wizard.getByRole('region', { name: 'Accept' });
    await accept.getByText('Paper 380,5 L · captured 380,5 L — reconciles.').waitFor();
    // The one flagged reading is the unticked signature box, checked on the paper and accepted on attestation.
    const flagged = accept.getByRole('group', { name: 'Flagged readings' });
    await flagged.getByText('One reading is flagged.', { exact: false }).waitFor();
    await flagged.getByLabel('I checked every flagged cell against the signed paper sheet.').focus();
    await page.keyboard.press('Space');
    await pressEnter(page, flagged.getByRole('button', { name: 'Accept the flagged reading' }));
    await wizard.getByText(/^Accepted \d+ flagged readings? on your attestation, recorded against AB\./).waitFor();
    await shot(page, folder, '5-accept');
    await accept.getByRole('checkbox', { name: /^Before you accept these rows\./ }).focus();
    await page.keyboard.press('Space');
    await pressEnter(page, accept.getByRole('button', { name: 'Accept the confident readings' }));
    await wizard.waitFor({ state: 'detached' });
    await expect.poll(() => runsOnDisk(main.id)[0]?.acknowledgement?.reviewer, { timeout: patience(20_000) }).toBe('AB');
    await page.getByText('Accepted by AB. The draft may proceed to the normal Validate → Post gate.', { exact: false }).waitFor();
    await page.getByLabel('Signed paper on file').getByText('Identity read from the PDF.').waitFor();

    // Back on the capture page: Validate and Post, as for a typed sheet.
    await pressEnter(page, page.getByRole('region', { name: 'Totals' }).getByRole('button', { name: 'Validate sheet' }));
    await page.getByText('Validation passed. This draft is ready to post.').waitFor();
    await pressEnter(page, page.getByRole('button', { name: 'Confirm and post to ledger' }));
    await page.getByText('380.5 L posted successfully to TA1. 3 weekly-sheet rows are now read-only.').waitFor({ timeout: patience(30_000) });
    await shot(page, folder, '6-posted');
    await expect.poll(() => sheetOnDisk(main.id).status, { timeout: patience(20_000) }).toBe('Posted');
    const posted = stored.onDisk();
    const rowId = (n: number) => posted.captureRows.find((r) => r.sheetId === main.id && r.rowNumber === n)!.id;
    expect(posted.movements.filter((m) => m.type === 'tank_issue').map((m) => [m.id, m.status, m.date, m.litresMl, m.memo])).toEqual([
      [`mv-${main.id}-${rowId(1)}`, 'posted', '2026-06-29', 120_500, `Sheet ${main.id} row 1`],
      [`mv-${main.id}-${rowId(2)}`, 'posted', '2026-06-30', 60_000, `Sheet ${main.id} row 2`],
      [`mv-${main.id}-${rowId(11)}`, 'posted', '2026-07-02', 200_000, `Sheet ${main.id} row 11`],
    ]);

  }, patience(400_000));
  it('routes a PDF of another tank\'s sheet to that sheet and imports it there', async () => {
    const { nextWeek, otherTank } = company;
    await openCapturePage(page, nextWeek);
    await chooseReturnedPdf(page, host, nextWeek, scans.otherTank.path);
    // The capture page moves to TA2's sheet and the import carries on there.
    await capturedSheetShown(page, otherTank);
    const wizard = wizardOf(page, otherTank);
    const read = wizard.getByRole('group', { name: 'What was read' });
    await read.waitFor({ timeout: patience(180_000) });
    await expect(read.innerText()).resolves.toContain('KARO TA2 week 27 signed.pdf · KARO-TA2-2026-W27');
    await pressEnter(page, read.getByRole('button', { name: 'Continue — prepare the review draft' }));
    await wizard.getByRole('region', { name: 'Check the rows' }).waitFor({ timeout: patience(60_000) });
    await shot(page, folder, '7-routed');
    await pressEnter(page, wizard.getByRole('button', { name: 'Close' }));

    expect(evidenceFiles()).toContain(`returned-weekly-sheet-${scans.otherTank.sha256}.pdf`);
    await expect.poll(() => sheetOnDisk(otherTank.id).status, { timeout: patience(20_000) }).toBe('OcrReview');
    expect(runsOnDisk(otherTank.id).map((r) => [r.printedSheetId, r.sha256])).toEqual([['KARO-TA2-2026-W27', scans.otherTank.sha256]]);
    expect(stored.onDisk().captureRows.filter((r) => r.sheetId === otherTank.id && r.litres > 0).map((r) => [r.rowNumber, r.date, r.assetCode, r.litres]))
      .toEqual([[1, '2026-07-01', 'BK01', 45]]);
    // The sheet the import was started on is untouched.
    expect(sheetOnDisk(nextWeek.id).status).toBe('Printed');
    expect(runsOnDisk(nextWeek.id)).toEqual([]);
  }, patience(400_000));

  it('stops a run when the company is switched while the scan is being read', async () => {
    const { nextWeek } = company;
    const before = stored.onDisk();
    const otherFile = join(host.dataDir, 'entities', otherCompanyId, 'document.json');
    await openCapturePage(page, nextWeek);
    await chooseReturnedPdf(page, host, nextWeek, scans.nextWeek.path);
    await wizardOf(page, nextWeek).getByText(/^Aligning page \d and reading handwriting locally…$/).waitFor({ timeout: patience(120_000) });
    // The header's company list lies under the open wizard: its own click events choose the other company.
    await page.getByRole('combobox', { name: 'Switch company' }).dispatchEvent('click');
    await page.getByRole('option', { name: 'Vlakte Farming CC' }).dispatchEvent('click');
    await page.getByText('Vlakte Farming CC').first().waitFor();
    await expect.poll(() => JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')).activeEntityId, { timeout: patience(20_000) }).toBe(otherCompanyId);
    await shot(page, folder, '8-switched');
    // Nothing of the run reached either company: no copy, no run, no rows.
    const after = stored.onDisk();
    expect(evidenceFiles()).not.toContain(`returned-weekly-sheet-${scans.nextWeek.sha256}.pdf`);
    expect(runsOnDisk(nextWeek.id)).toEqual([]);
    expect(after.captureRows).toEqual(before.captureRows);
    expect(after.sheets.find((s) => s.id === nextWeek.id)?.status).toBe('Printed');
    expect((JSON.parse(readFileSync(otherFile, 'utf8')) as DieselDocument).weeklyPdfImports ?? []).toEqual([]);
    expect(existsSync(join(host.dataDir, 'entities', otherCompanyId, 'evidence'))
      ? readdirSync(join(host.dataDir, 'entities', otherCompanyId, 'evidence')) : []).toEqual([]);

    await page.getByRole('combobox', { name: 'Switch company' }).click();
    await page.getByRole('option', { name: 'Karoo Boerdery (Pty) Ltd' }).click();
    await expect.poll(() => JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')).activeEntityId, { timeout: patience(20_000) }).toBe(stored.entityId);
  }, patience(400_000));

  it('completes with the unavailable warning when the recognizer cannot start', async () => {
    const { nextWeek } = company;
    // The handwriting worker's WebAssembly runtime is not served, so the recognizer cannot start.
    const runtime = '**/ort-wasm-simd-threaded*.wasm';
    await page.context().route(runtime, (route) => route.fulfill({ status: 404, body: 'not found' }));
    try {
      await openCapturePage(page, nextWeek);
      await chooseReturnedPdf(page, host, nextWeek, scans.nextWeek.path);
      const wizard = wizardOf(page, nextWeek);
      const read = wizard.getByRole('group', { name: 'What was read' });
      await read.waitFor({ timeout: patience(180_000) });
      // The warning stands alone, in place of the reading notes.
      await expect(read.getByRole('note').innerText()).resolves.toMatch(new RegExp(`^${UNAVAILABLE_MARK}, so no field suggestions were prepared\\.`));
      expect(await read.getByRole('listitem').count()).toBe(0);
      await shot(page, folder, '9-unavailable');
      await pressEnter(page, read.getByRole('button', { name: 'Continue — prepare the review draft' }));
      await wizard.getByRole('region', { name: 'Check the rows' }).waitFor({ timeout: patience(60_000) });
    } finally {
      await page.context().unroute(runtime);
    }
    expect(evidenceFiles()).toContain(`returned-weekly-sheet-${scans.nextWeek.sha256}.pdf`);
    await expect.poll(() => sheetOnDisk(nextWeek.id).status, { timeout: patience(20_000) }).toBe('OcrReview');
    const [run] = runsOnDisk(nextWeek.id);
    expect(run.recognition?.warnings).toContainEqual(expect.stringContaining(UNAVAILABLE_MARK));
    // Nothing written was read: every row is left for typing.
    expect(stored.onDisk().captureRows.filter((r) => r.sheetId === nextWeek.id && (r.litres > 0 || r.assetCode || r.date))).toEqual([]);
  }, patience(400_000));
});
