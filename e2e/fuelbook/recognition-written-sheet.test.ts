// A weekly sheet filled in with blue pen, scanned half a degree askew and read in
// Chromium as the import reads it: pages identified by their QR codes, aligned by their
// marks, the writing read by the shipped model, parsed against the week and registers,
// and the close figures checked against the rows.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint';
import { launchChromium, type Browser } from '../lib/chromium';
import { patience } from '../lib/patience';
import { openRecognitionPage } from './support/recognitionPage';
import { shippedModelFiles } from './support/shippedModelFiles';
import { scannedWrittenSheet } from './support/writtenSheet';
import { CONTEXT, META, SHEET, WRITING } from './support/writtenSheetFixture';

let browser: Browser;
let scan: Uint8Array;
beforeAll(async () => {
  browser = await launchChromium();
  scan = await scannedWrittenSheet(browser, await buildSheetPrintHtml(SHEET, META), WRITING);
}, patience(180_000));
afterAll(async () => {
  await browser?.close();
});

describe('a written sheet read in Chromium', () => {
  it('reads the rows and the close figures, and questions what does not add up', async () => {
    const page = await browser.context.newPage();
    try {
      await openRecognitionPage(page, await shippedModelFiles());
      const outcome = await page.evaluate((request) => (globalThis as any).recognitionProbe.readSheet(request), {
        bytes: [...scan], context: CONTEXT, assets: [{ code: 'TR01', tankCapacityLitres: 300 }],
      });
      expect(outcome.error).toBeUndefined();
      expect(outcome.sheetId).toBe('ACME-T01-2026-W27');
      const [p1, p2, p3] = outcome.pages;
      expect([p1.alignment, p2.alignment, p3.alignment]).toEqual(['projective', 'projective', 'projective']);
      expect([p1.occupiedRows, p2.occupiedRows]).toEqual([[1, 2], [11]]);
      expect(p1.rows.map((r: any) => r.values)).toEqual([
        { date: '2026-06-29', time: '07:30', assetCode: 'TR01', litres: 350, activityCode: 'PLOUGH' },
        { date: '2026-06-30', time: '14:15', assetCode: 'TR02', litres: 130, activityCode: 'SPRAY' },
      ]);
      expect(p2.rows.map((r: any) => r.values)).toEqual([{ date: '2026-07-02', time: '06:00', assetCode: 'TR02', litres: 40, activityCode: 'SPRAY' }]);
      expect(p3.close).toMatchObject({ openingPhysicalLitres: 2000, paperIssuedLitres: 500, paperExpectedClosingLitres: 1500 });
      // 350 + 130 + 40 = 520 against 500 on paper; 350 L into a 300 L tank.
      expect(p3.closeWarnings.paperIssuedLitres).toContain('Paper issued 500 L differs from the 520 L total of recognized active rows.');
      expect(outcome.summary.occupiedRows).toBe(3);
    } finally {
      await page.close();
    }
  }, patience(300_000));
});
