// The SARS Account page in Chromium against the test host, worked by keyboard: a
// statement PDF imported with a named preparer, the same file refused as a duplicate,
// a replacement that asks for its reason, acceptance and a year-end control to
// "Complete"; the filters and the validation panel; a statement a correction broke kept
// open to review; and an import whose read ends after the page recorded a change.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page, Route } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { balancedStatement, complexStatement, statementPdf, type DeclaredStatement } from '../../apps/vatdesk/web/src/statement/testing/statementPdf';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';
import { openVatdesk, setUpClient, sleep } from '../lib/vatdesk';
import { patience } from '../lib/patience';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

const shots = process.env.VATDESK_SHOTS;
async function shot(page: Page, name: string) {
  if (shots) await page.screenshot({ path: join(shots, `sars-${name}.png`), fullPage: true });
}

async function pdfFile(statement: DeclaredStatement, name: string): Promise<string> {
  const file = join(freshDir('vatdesk-vatsa'), name);
  writeFileSync(file, await statementPdf(statement));
  return file;
}

interface Opened {
  page: Page;
  sars: Locator;
  host: Testhost;
  stored: () => any;
}

/** A client whose April 2024 year end the generated statements cover, on its SARS Account page. */
async function withSarsPage(body: (opened: Opened) => Promise<void>): Promise<void> {
  const host = await startTesthost('vatdesk');
  try {
    const { page } = await openVatdesk(browser, host);
    await setUpClient(page, { name: 'Karoo Diesel (Pty) Ltd', vatNumber: '4123456789', month: 'April', year: 2024 });
    await page.getByRole('button', { name: 'Open SARS Account' }).press('Enter');
    const sars = page.getByRole('main', { name: 'SARS Account' });
    await sars.waitFor();
    const stored = () => JSON.parse(readFileSync(join(host.dataDir, 'vatdesk-workbook.json'), 'utf8'));
    await body({ page, sars, host, stored });
    await page.close();
  } finally {
    await host.stop();
  }
}

/** Opens the file field's chooser from the keyboard and answers it with the file. */
async function importPdf(page: Page, sars: Locator, file: string) {
  const chooser = page.waitForEvent('filechooser');
  await sars.getByLabel('Import VATSA PDF').focus();
  await page.keyboard.press('Space');
  await (await chooser).setFiles(file);
}

async function typeInto(field: Locator, text: string) {
  await field.focus();
  await field.press('ControlOrMeta+a');
  await field.pressSequentially(text);
}

const message = (sars: Locator) => sars.getByTestId('sars-message');
const plain = (text: string | null) => (text ?? '').replace(/\u00a0/g, ' ');
/** Waits until the autosave has written what the page shows. */
async function settled(check: () => boolean) {
  await expect.poll(check, { timeout: patience(10_000) }).toBe(true);
}

// Each test imports several PDFs through pdf.js in the page; a machine shared with other
// builds can take minutes, which is slowness, not failure.
const LONG = 180_000;

describe('SARS Account page', () => {
  it('imports with a named preparer, refuses a duplicate, replaces with a reason, and completes the year-end control', () =>
    withSarsPage(async ({ page, sars, stored }) => {
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-labelledby'))).toBe('sars-title');
      await sars.getByText('No VATSA statement has been imported for this client.').waitFor();
      const balanced = await pdfFile(balancedStatement(), 'VATSA March 2024.pdf');
      const corrected = await pdfFile(complexStatement(), 'VATSA corrected.pdf');

      await importPdf(page, sars, balanced);
      await expect.poll(() => message(sars).textContent()).toContain('Enter the preparer name before importing a VATSA PDF.');
      await sleep(1000);
      expect(stored().clients[0].sarsAccountEvidence.statements).toEqual([]);

      await typeInto(sars.getByLabel('Prepared or reviewed by'), 'Thandi Mokoena');
      await importPdf(page, sars, balanced);
      await expect.poll(() => message(sars).textContent(), { timeout: patience(30_000) }).toContain('Statement imported locally and opened for review.');
      const source = sars.getByTestId('statement-source');
      expect(await source.textContent()).toContain('VATSA March 2024.pdf');
      expect(await source.textContent()).toContain('2024-03-01 → 2024-05-31');
      await settled(() => stored().clients[0].sarsAccountEvidence.statements.length === 1);
      const first = stored().clients[0].sarsAccountEvidence;
      expect(first.activeStatementId).toBe(first.statements[0].id);
      expect(first.statements[0].importedBy).toBe('Thandi Mokoena');
      await shot(page, 'imported');

      // The same file again: the stored statement stays selected and nothing is added.
      await importPdf(page, sars, balanced);
      await expect
        .poll(() => message(sars).textContent(), { timeout: patience(30_000) })
        .toContain('This exact source hash already exists. The existing statement was selected and no duplicate was added.');
      // A different statement while one is active needs a reason first.
      await importPdf(page, sars, corrected);
      await expect
        .poll(() => message(sars).textContent(), { timeout: patience(30_000) })
        .toContain('Explain why the new statement replaces the current active statement, then select the PDF again.');
      await sleep(1000);
      expect(stored().clients[0].sarsAccountEvidence).toEqual(first);

      await typeInto(sars.getByLabel('Review reason and evidence'), 'SARS issued a corrected statement');
      await importPdf(page, sars, corrected);
      await expect
        .poll(() => message(sars).textContent(), { timeout: patience(30_000) })
        .toContain('Replacement imported locally. The prior statement was retained as superseded evidence.');
      expect(await sars.getByLabel('Review reason and evidence').inputValue()).toBe('');
      await settled(() => stored().clients[0].sarsAccountEvidence.statements.length === 2);
      const replaced = stored().clients[0].sarsAccountEvidence;
      expect(replaced.statements[0]).toMatchObject({ reviewStatus: 'superseded', active: false, supersededByStatementId: replaced.statements[1].id, supersessionReason: 'SARS issued a corrected statement' });
      expect(replaced.activeStatementId).toBe(replaced.statements[1].id);
      expect(await sars.getByLabel('Selected statement').locator('option').allTextContents()).toEqual([
        'VATSA corrected.pdf · Ready For User Review',
        'VATSA March 2024.pdf · Superseded',
      ]);
      expect(await sars.getByLabel('Replacement statement').locator('option').allTextContents()).toEqual(['Select replacement', 'VATSA March 2024.pdf']);

      // Filters and the validation panel of the replacement.
      const table = sars.getByRole('table', { name: 'Transaction table' });
      const descriptions = () => table.locator('tbody tr td:nth-child(4)').allTextContents();
      expect(await descriptions()).toEqual(['RETURN 202402 FOR PERIOD 202402', 'PAYMENT RECEIVED', 'PENALTY LATE PAYMENT', 'REFUND DIESEL 202403', 'INTEREST ON REFUND']);
      await sars.getByLabel('Stream filter').selectOption({ label: 'Diesel' });
      expect(await descriptions()).toEqual(['REFUND DIESEL 202403', 'INTEREST ON REFUND']);
      await sars.getByLabel('Transaction type filter').selectOption({ label: 'Payment' });
      await sars.getByText('No transactions match the selected filters.').waitFor();
      await sars.getByLabel('Stream filter').selectOption({ label: 'All streams' });
      await sars.getByLabel('Transaction type filter').selectOption({ label: 'All transaction types' });
      await sars.getByLabel('Period filter').selectOption('202403');
      expect(await descriptions()).toEqual(['REFUND DIESEL 202403', 'INTEREST ON REFUND']);
      await sars.getByLabel('Period filter').selectOption({ label: 'All periods' });
      expect(await sars.getByTestId('validation-counts').textContent()).toMatch(/^\d+ passed · 0 manual · 0 failed$/);
      await shot(page, 'replaced');

      // Acceptance, then the year-end inputs typed as the page shows amounts.
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Agreed to the returns filed');
      await sars.getByRole('button', { name: 'Accept evidence set' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Evidence set accepted with named preparer evidence.');
      expect(await sars.getByRole('button', { name: 'Accept evidence set' }).isDisabled()).toBe(true);
      await sars.getByText('This evidence set has already been accepted.').waitFor();

      const books = sars.getByLabel('Books VAT control balance');
      for (const [typed, shown] of [['1.234', '1.234'], ['12,50.00', '12,50.00']]) {
        await typeInto(books, typed);
        await books.press('Tab');
        await expect.poll(() => message(sars).textContent()).toContain('Enter the books VAT control balance with no more than two decimal places.');
        expect(await books.inputValue()).toBe(shown);
      }
      await typeInto(books, '-50.5');
      await books.press('Tab');
      await expect.poll(() => books.inputValue()).toBe('-50.50');
      // Typed as accountants type amounts: a currency mark, blank groups, a decimal comma.
      await typeInto(books, 'R 1 234,50');
      await books.press('Tab');
      await expect.poll(() => books.inputValue()).toBe('1234.50');
      await typeInto(books, '650');
      await books.press('Tab');
      await expect.poll(() => books.inputValue()).toBe('650.00');
      // The reporting date typed day first is stored as YYYY-MM-DD; a month-first date is refused.
      const reportingDate = sars.getByLabel('Reporting date');
      await typeInto(reportingDate, '04/30/2024');
      await reportingDate.press('Tab');
      await sars.getByText('Reporting date: type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first). The previous date has not changed.').waitFor();
      expect(await reportingDate.inputValue()).toBe('2024-04-30');
      await typeInto(reportingDate, '30 Apr 2024');
      await reportingDate.press('Tab');
      await expect.poll(() => reportingDate.inputValue()).toBe('2024-04-30');
      expect(await sars.getByText('The previous date has not changed.').count()).toBe(0);
      await sars.getByLabel('Books-to-SARS sign basis').selectOption({ label: 'Books uses the inverse of raw SARS' });
      await sars.getByLabel('Accounting presentation').selectOption({ label: 'VAT asset / receivable' });
      await typeInto(sars.getByLabel('Prepared by', { exact: true }), 'Thandi Mokoena');
      const status = sars.getByRole('region', { name: 'Year-end SARS account control' }).locator('.vat-badge').first();
      expect(await status.textContent()).toBe('Review Required');
      await sars.getByRole('button', { name: 'Record preparation evidence' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Year-end preparation evidence recorded.');
      await expect.poll(() => status.textContent()).toBe('Complete');
      const final = sars.getByTestId('final-supported-amount');
      expect(plain(await final.textContent())).toBe('VAT asset / receivableR 650,00');
      await settled(() => stored().clients[0].sarsAccountEvidence.yearEndControls[0]?.preparedAt != null);
      const control = stored().clients[0].sarsAccountEvidence.yearEndControls[0];
      expect(control).toMatchObject({
        statementId: replaced.statements[1].id,
        reportingDate: '2024-04-30',
        booksVatControlBalanceCents: 65000,
        booksBalanceSignConvention: 'inverse_of_sars_raw',
        accountingPresentation: 'asset_receivable',
        preparedBy: 'Thandi Mokoena',
      });
      await shot(page, 'complete');

      // Any later change withdraws the recorded preparation.
      await sars.getByLabel('Reporting date').fill('');
      await sars.getByLabel('Reporting date').press('Tab');
      await expect.poll(() => status.textContent()).toBe('Rejected');
      await sars.getByText('The financial reporting date is invalid.').waitFor();
      await sars.getByText('Statement closing controls are shown until a reporting date is set.').waitFor();
      await settled(() => stored().clients[0].sarsAccountEvidence.yearEndControls[0].preparedAt === null);

      // A manual reconciling item: refused while incomplete, recorded with its preparer, removed.
      const addItem = sars.getByRole('button', { name: 'Add reconciling item' });
      await typeInto(sars.getByLabel('Description'), 'Payment in transit');
      await typeInto(sars.getByLabel('Signed amount'), '-20.00');
      await addItem.press('Enter');
      await expect
        .poll(() => message(sars).textContent())
        .toContain('Complete the signed amount, description, reason, evidence reference and preparer before adding a year-end item.');
      await typeInto(sars.getByLabel('Reason', { exact: true }), 'Paid 30 April, allocated 2 May');
      await typeInto(sars.getByLabel('Evidence reference'), 'Bank statement 04/2024');
      await addItem.press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Manual year-end reconciling item recorded with audit evidence.');
      expect(await sars.getByLabel('Description').inputValue()).toBe('');
      await settled(() => stored().clients[0].sarsAccountEvidence.yearEndControls[0].reconcilingItems.length === 1);
      expect(stored().clients[0].sarsAccountEvidence.yearEndControls[0].reconcilingItems[0]).toMatchObject({
        description: 'Payment in transit',
        amountCents: -2000,
        reason: 'Paid 30 April, allocated 2 May',
        evidenceReference: 'Bank statement 04/2024',
        actionBy: 'Thandi Mokoena',
      });
      await sars.getByRole('button', { name: 'Remove item' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Manual year-end reconciling item removed.');
      await settled(() => stored().clients[0].sarsAccountEvidence.yearEndControls[0].reconcilingItems.length === 0);
    }), LONG);

  it('keeps a statement a correction broke open to another review, and locks one a reviewer rejected', () =>
    withSarsPage(async ({ page, sars, stored }) => {
      await typeInto(sars.getByLabel('Prepared or reviewed by'), 'Thandi Mokoena');
      await importPdf(page, sars, await pdfFile(balancedStatement(), 'VATSA.pdf'));
      await expect.poll(() => message(sars).textContent(), { timeout: patience(30_000) }).toContain('Statement imported locally and opened for review.');
      const confirm = sars.getByRole('button', { name: 'Select a row above to confirm' });
      expect(await confirm.isDisabled()).toBe(true);

      await sars.getByRole('button', { name: 'Select page 1, row 1' }).press('Enter');
      await sars.getByText('Selected page 1, row 1: RETURN 202402').waitFor();
      expect(await sars.getByLabel('Confirmed tax period').inputValue()).toBe('202402');
      await sars.getByLabel('Confirmed stream').selectOption({ label: 'Diesel' });
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Wrongly taken as diesel');
      await sars.getByRole('button', { name: 'Confirm classification' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Classification review recorded separately from the printed source evidence.');
      const source = sars.getByTestId('statement-source');
      await expect.poll(() => source.textContent()).toContain('Rejected');
      await sars.getByText('Stream: vat → diesel', { exact: false }).waitFor();
      await shot(page, 'broken-by-correction');

      // Still active: classification and rejection stay open, acceptance is refused by validation.
      expect(await sars.getByRole('button', { name: 'Confirm classification' }).isDisabled()).toBe(false);
      expect(await sars.getByRole('button', { name: 'Reject statement' }).isDisabled()).toBe(false);
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Try to accept');
      await sars.getByRole('button', { name: 'Accept evidence set' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Only a fully reconciled VATSA evidence set can be accepted.');

      // The wrong correction is undone by a second review of the same row.
      await sars.getByLabel('Confirmed stream').selectOption({ label: 'VAT' });
      await sars.getByLabel('Confirmed tax period').fill('2024');
      await sars.getByRole('button', { name: 'Confirm classification' }).press('Enter');
      expect(await sars.getByLabel('Confirmed tax period').evaluate((input: HTMLInputElement) => input.validity.valid)).toBe(false);
      await sars.getByLabel('Confirmed tax period').fill('202402');
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Return belongs to the VAT stream');
      await sars.getByRole('button', { name: 'Confirm classification' }).press('Enter');
      await expect.poll(() => source.textContent()).toContain('Ready For User Review');
      await settled(() => stored().clients[0].sarsAccountEvidence.statements[0].reviewEvents.length === 2);
      expect(stored().clients[0].sarsAccountEvidence.statements[0].reviewStatus).toBe('ready_for_user_review');

      // Supersession without a replacement is refused by the review operation.
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Duplicate of the paper statement');
      expect(await sars.getByLabel('Replacement statement').getAttribute('placeholder')).toBe('Replacement statement ID');
      await sars.getByRole('button', { name: 'Supersede statement' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Replacement statement ID is required.');
      // A rejection by the reviewer locks every action.
      await sars.getByRole('button', { name: 'Reject statement' }).press('Enter');
      await expect.poll(() => message(sars).textContent()).toContain('Statement rejected. Its source and review history were retained.');
      for (const name of ['Confirm classification', 'Accept evidence set', 'Reject statement', 'Supersede statement']) {
        expect(await sars.getByRole('button', { name }).isDisabled()).toBe(true);
      }
      await sars.getByText('Supersession is unavailable for this statement status.').waitFor();
      await settled(() => stored().clients[0].sarsAccountEvidence.activeStatementId === null);
      await shot(page, 'rejected');
    }), LONG);

  it('applies an import whose read ends after a change on the page to the evidence as it stands then', () =>
    withSarsPage(async ({ page, sars, stored }) => {
      await typeInto(sars.getByLabel('Prepared or reviewed by'), 'Thandi Mokoena');
      await importPdf(page, sars, await pdfFile(balancedStatement(), 'VATSA.pdf'));
      await expect.poll(() => message(sars).textContent(), { timeout: patience(30_000) }).toContain('Statement imported locally and opened for review.');

      // Hold pdf.js's worker so the next read waits until the change below is recorded.
      let release!: () => void;
      const held = new Promise<void>((resolve) => (release = resolve));
      let seen = false;
      await page.context().route(/pdf\.worker/, async (route: Route) => {
        seen = true;
        await held;
        await route.continue();
      });
      await typeInto(sars.getByLabel('Review reason and evidence'), 'Corrected statement');
      await importPdf(page, sars, await pdfFile(complexStatement(), 'VATSA corrected.pdf'));
      await expect.poll(() => message(sars).textContent()).toContain('Reading the VATSA PDF locally…');
      await expect.poll(() => seen).toBe(true);
      expect(await sars.getByLabel('Import VATSA PDF').isDisabled()).toBe(true);

      await typeInto(sars.getByLabel('Prepared by', { exact: true }), 'Sipho Ndlovu');
      await settled(() => stored().clients[0].sarsAccountEvidence.yearEndControls[0]?.preparedBy === 'Sipho Ndlovu');
      release();

      await expect
        .poll(() => message(sars).textContent(), { timeout: patience(30_000) })
        .toContain('Replacement imported locally. The prior statement was retained as superseded evidence.');
      await settled(() => stored().clients[0].sarsAccountEvidence.statements.length === 2);
      const evidence = stored().clients[0].sarsAccountEvidence;
      expect(evidence.yearEndControls).toEqual([expect.objectContaining({ statementId: evidence.statements[0].id, preparedBy: 'Sipho Ndlovu' })]);
      expect(evidence.statements[0].reviewStatus).toBe('superseded');
      expect(evidence.activeStatementId).toBe(evidence.statements[1].id);
      expect(await sars.getByLabel('Import VATSA PDF').isDisabled()).toBe(false);
      await page.context().unroute(/pdf\.worker/);
    }), LONG);
});
