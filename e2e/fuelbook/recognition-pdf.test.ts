// Returned sheet PDFs rendered in Chromium: pages turned in the file, pages in another
// order, a QR code printed by the QR library, and a run cancelled mid-way.
import { degrees, PDFDocument, StandardFonts } from 'pdf-lib';
import QRCode from 'qrcode';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pageQrPayload } from '../../apps/fuelbook/web/src/lib/model/sheets';
import { launchChromium, type Browser } from '../lib/chromium';
import { patience } from '../lib/patience';
import { openRecognitionPage } from './support/recognitionPage';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
}, patience(120_000));
afterAll(async () => {
  await browser?.close();
});

const SHEET = { sheetId: 'ACME-T01-2026-W27', formVersion: 'v1', businessName: 'Acme Farming', tankLabel: 'Main (T01)', isoWeek: '2026-W27', weekStart: '2026-06-29', weekEnd: '2026-07-05' };

/** A three-page sheet with each page's identity printed; `order` is the page numbers in file order. */
async function returnedSheet(order: number[], options: { rotate?: number; qrOnPage?: number } = {}): Promise<number[]> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (const n of order) {
    const page = doc.addPage([841.89, 595.28]);
    page.drawText(`ACME-T01-2026-W27-p0${n}  Page ${n} of 3  FORM V1`, { x: 40, y: 40, size: 9, font });
    if (options.qrOnPage === n) {
      const png = await QRCode.toBuffer(pageQrPayload({ ...SHEET, pageNumber: n, totalPages: 3 }), { errorCorrectionLevel: 'M', margin: 1, scale: 4 });
      const image = await doc.embedPng(png);
      // The printed QR box: 270 mm from the left, 31 mm from the top, 20 mm square.
      const mm = 72 / 25.4;
      page.drawImage(image, { x: 271 * mm, y: (210 - 31 - 19) * mm, width: 18 * mm, height: 18 * mm });
    }
    if (options.rotate) page.setRotation(degrees(options.rotate));
  }
  return [...(await doc.save())];
}

async function run(bytes: number[], cancelDuringPage?: number) {
  const page = await browser.context.newPage();
  try {
    await openRecognitionPage(page);
    return await page.evaluate((request) => (globalThis as any).recognitionProbe.processPdf(request), { bytes, cancelDuringPage });
  } finally {
    await page.close();
  }
}

describe('returned PDFs in Chromium', () => {
  it('sorts pages scanned as 3, 1, 2 and keeps their places in the file', async () => {
    const outcome = await run(await returnedSheet([3, 1, 2], { qrOnPage: 1 }));
    expect(outcome.ok).toBe(true);
    expect(outcome.result.identity).toMatchObject({ sheetId: 'ACME-T01-2026-W27', pageNumbers: [1, 2, 3], formVersion: 'v1' });
    expect(outcome.result.pages.map((p: any) => [p.decodedIdentity.pageNumber, p.filePageNumber])).toEqual([[1, 2], [2, 3], [3, 1]]);
    expect(outcome.result.sha256).toMatch(/^[0-9a-f]{64}$/);
    // A4 landscape at 200 DPI.
    expect(outcome.seen.map((p: any) => [p.width, p.height])).toEqual([[2339, 1654], [2339, 1654], [2339, 1654]]);
    const qrPage = outcome.result.pages[0];
    expect([qrPage.decodedIdentity.source, qrPage.qrPayloads.length]).toEqual(['qr', 1]);
    expect(outcome.destroyed).toEqual([true]);
  });

  it('renders a page stored turned by 90 degrees with the turn applied', async () => {
    const outcome = await run(await returnedSheet([1, 2, 3], { rotate: 90 }));
    expect(outcome.ok).toBe(true);
    expect(outcome.seen.map((p: any) => [p.rotationDegrees, p.width, p.height])[0]).toEqual([90, 1654, 2339]);
    expect(outcome.result.pages[0].rotationDegrees).toBe(90);
  });

  it('ends a run cancelled while page 2 is read, and destroys the document', async () => {
    const outcome = await run(await returnedSheet([1, 2, 3]), 2);
    expect(outcome.ok).toBe(false);
    expect(outcome.error).toEqual({ name: 'WeeklyPdfRuntimeError', code: 'cancelled', message: 'Returned-PDF processing was cancelled.' });
    expect(outcome.seen.map((p: any) => p.filePageNumber)).toEqual([1, 2]);
    expect(outcome.destroyed).toEqual([true]);
  });

  it('fails the whole run when a page is missing', async () => {
    const doc = await PDFDocument.load(new Uint8Array(await returnedSheet([1, 3, 3])));
    const outcome = await run([...(await doc.save())]);
    expect(outcome.error).toMatchObject({ name: 'WeeklyPdfIdentityError', code: 'duplicate_page' });
  });
});
