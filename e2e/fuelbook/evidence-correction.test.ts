// A filed scan page corrected through the program in Chromium against the test host: a
// company prepared on disk whose Printed sheet has the wrong PDF filed by hand; on Sheet
// capture the user gives the reason, cancels the native dialog once, then chooses the
// right three-page PDF. Its identity is read from the pages' QR codes, and on disk the
// old record is superseded with the reason while the new one is active.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import QRCode from 'qrcode';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { EvidenceRecord, WeeklySheet } from '../../apps/fuelbook/web/src/lib/model/document';
import { pageQrPayload } from '../../apps/fuelbook/web/src/lib/model/sheets';
import { freshDir } from '../lib/paths';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';
import { captureCompany } from './support/captureDocument';
import { saveCompanyOnDisk } from './support/companyOnDisk';

const session = browserSession('fuelbook', { hostPerTest: true });
const files = freshDir('fuelbook-evidence-correction');
const today = new Date().toISOString().slice(0, 10);

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, `fuelbook-evidence-${name}.png`), fullPage: true });
}

/** The sheet's three printed pages, each with its QR code where the form prints it. */
async function signedSheetPdf(sheet: WeeklySheet, name: string): Promise<string> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const { sheetId, isoWeek } = sheet.identity;
  const mm = 72 / 25.4;
  for (const n of [1, 2, 3]) {
    const page = doc.addPage([841.89, 595.28]);
    page.drawText(`${sheetId}-p0${n}  Page ${n} of 3  FORM V1`, { x: 40, y: 40, size: 9, font });
    const payload = pageQrPayload({
      sheetId, pageNumber: n, totalPages: 3, formVersion: 'v1', businessName: 'Karoo Boerdery (Pty) Ltd', tankLabel: 'Main tank (TA1)',
      isoWeek, weekStart: sheet.weekStart, weekEnd: sheet.weekEnd,
    });
    const image = await doc.embedPng(await QRCode.toBuffer(payload, { errorCorrectionLevel: 'M', margin: 1, scale: 4 }));
    page.drawImage(image, { x: 271 * mm, y: (210 - 31 - 19) * mm, width: 18 * mm, height: 18 * mm });
  }
  const path = join(files, name);
  writeFileSync(path, await doc.save());
  return path;
}

function filedByHand(sheet: WeeklySheet): EvidenceRecord {
  const { sheetId, businessCode, tankCode, isoWeek } = sheet.identity;
  return {
    id: 'ev-1700000000000', kind: 'scan_page', localPath: join(files, 'last-week.pdf'), mimeType: 'application/pdf', sheetId, pageNumber: 1,
    formVersion: 'v1', businessCode, tankCode, isoWeek, qualityWarnings: [], createdAt: '2026-01-05T08:00:00.000Z', notes: '',
    identitySource: 'unverified', status: 'active',
  };
}

describe('correcting the evidence on file', () => {
  it('supersedes the filed page with the reason and files the chosen PDF with its identity read', async () => {
    const host = await session.startHost();
    const { doc, sheet } = captureCompany(today);
    const wrong = filedByHand(sheet);
    const { onDisk } = await saveCompanyOnDisk(host, { ...doc, evidence: [wrong] });
    const right = await signedSheetPdf(sheet, 'Week signed.pdf');

    const page = await session.newPage();
    await page.setViewportSize({ width: 1366, height: 900 });
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
    await page.getByTestId('fuel-sidebar').locator('[data-page="capture"]').click();
    await expect.poll(() => page.getByTestId('capture-sheet-id').innerText(), { timeout: patience(20_000) }).toBe(sheet.identity.sheetId);

    const evidence = page.getByRole('region', { name: 'Returned PDF' }).getByLabel('Signed paper on file');
    await evidence.getByText('last-week.pdf').waitFor();
    // By the keyboard: the action, the reason typed where the focus lands, Tab to the button.
    await evidence.getByRole('button', { name: 'Correct this evidence…' }).focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => page.evaluate(() => (document.activeElement as HTMLElement | null)?.id))
      .toBe(await evidence.getByLabel('Reason for the correction').getAttribute('id'));
    await page.keyboard.type('Last week’s scan was filed against this sheet');
    await host.queueDialogAnswers([null]);
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await evidence.getByText('No file was selected.').waitFor({ timeout: patience(20_000) });
    expect(onDisk().evidence).toEqual([wrong]);

    await host.queueDialogAnswers([right]);
    await evidence.getByRole('button', { name: 'Choose the correct PDF' }).click();
    await evidence
      .getByText('Corrected: the previous record is superseded (kept as history) and Week signed.pdf is now the active evidence. Identity read from the PDF.')
      .waitFor({ timeout: patience(60_000) });
    await shot(page, 'corrected');

    await expect.poll(() => onDisk().evidence.length, { timeout: patience(20_000) }).toBe(2);
    const [old, added] = onDisk().evidence;
    expect(old).toMatchObject({
      id: wrong.id, status: 'superseded', supersededReason: 'Last week’s scan was filed against this sheet', supersededByEvidenceId: added.id,
    });
    expect(added.id).toMatch(/^ev-\d{13}$/);
    expect(Date.parse(old.supersededAt!)).toBe(Number(added.id.slice(3)));
    expect(added).toMatchObject({
      kind: 'scan_page', status: 'active', localPath: right, mimeType: 'application/pdf', sheetId: sheet.identity.sheetId, pageNumber: 1,
      identitySource: 'pdf_decoded', supersedesEvidenceId: wrong.id, createdAt: old.supersededAt,
    });
    await evidence.getByText(/^Superseded .* — Last week’s scan was filed against this sheet\. Replaced by the record below\.$/).waitFor();
    await evidence.getByText('Week signed.pdf', { exact: true }).waitFor();
  });
});
