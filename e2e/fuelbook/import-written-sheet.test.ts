// The walk of a returned sheet as the office meets it: the week's sheet printed, written
// in blue, scanned half a degree askew, then read in Chromium by the page's import code
// with the shipped handwriting model and committed through the real native side: the
// managed copy in the company's evidence folder, the run with its rows and close page,
// the sheet in review; the same PDF again stops with the duplicate sentence before any
// copy.
import { readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { hostAndChromium, openImportPage } from './support/importPage';
import { shippedModelFiles } from './support/shippedModelFiles';
import { acmeCompany } from './support/writtenSheetCompany';
import { scannedWrittenSheet } from './support/writtenSheet';
import { META, SHEET } from './support/writtenSheetFixture';

const running = hostAndChromium();

describe('a written, scanned sheet imported in Chromium', () => {
  it('is read by the shipped model, committed as managed evidence and a reviewable draft, and refused the second time', async () => {
    const scan = await scannedWrittenSheet(running.browser(), await buildSheetPrintHtml(SHEET, META), (await import('./support/writtenSheetFixture')).WRITING);
    const path = join(freshDir('written-scan'), 'acme week 27 signed.pdf');
    writeFileSync(path, scan);
    const page = await running.browser().context.newPage();
    try {
      await openImportPage(page, running.host(), 'importProbe.ts', '', await shippedModelFiles());
      const call = (name: string, ...args: unknown[]) => page.evaluate(([n, a]) => (globalThis as any).importProbe[n as string](...(a as unknown[])), [name, args] as const) as Promise<any>;
      const entityId = await call('open', acmeCompany());

      const read = await call('read', SHEET.id, path, { shippedModel: true });
      expect(read.outcome.kind).toBe('prepared');
      // Pages 1 and 2 hold ten printed rows each and carry writing on three of them.
      expect(read.outcome.prepared.warnings).toEqual([
        'One or more printed rows appeared blank; manual capture remains available.',
        'One or more printed rows appeared blank; manual capture remains available.',
      ]);
      expect(read.outcome.message).toMatch(/^Read as sheet ACME-T01-2026-W27 — 3 of 3 pages\. \d+ field suggestions prepared locally\.$/);
      const committed = await call('commit', read.outcome.prepared, read.outcome.context, read.outcome.generation, false);
      expect(committed.outcome.ok).toBe(true);

      const { doc } = committed;
      const rows = doc.captureRows.filter((r: any) => r.sheetId === SHEET.id);
      expect(rows).toHaveLength(20);
      expect(rows.filter((r: any) => r.litres > 0).map((r: any) => [r.rowNumber, r.date, r.assetCode, r.litres])).toEqual([
        [1, '2026-06-29', 'TR01', 350], [2, '2026-06-30', 'TR02', 130], [11, '2026-07-02', 'TR02', 40],
      ]);
      const run = doc.weeklyPdfImports[0];
      const litres1 = run.rows.find((r: any) => r.printedRowNumber === 1).fields.litres;
      expect(litres1).toMatchObject({ reviewState: 'suggested', suggestionStatus: 'review_required' });
      expect(litres1.validationWarnings).toContain("The suggested 350 L exceeds TR01's configured 300 L capacity.");
      expect(run.close.fields.paperIssuedLitres).toMatchObject({ acceptedValue: 500, reviewState: 'suggested' });
      expect(run.recognition).toMatchObject({ recognizerVersion: 'PP-OCRv4_rec', runtime: 'onnxruntime-web' });
      expect(doc.sheets[0].status).toBe('OcrReview');
      expect(readdirSync(join(running.host().dataDir, 'entities', entityId, 'evidence'))).toEqual([`returned-weekly-sheet-${read.outcome.prepared.sha256}.pdf`]);

      const again = await call('read', SHEET.id, path);
      expect(again.outcome).toEqual({ kind: 'stopped', hint: false, message: 'This exact PDF is already imported for ACME-T01-2026-W27. No rows or evidence were duplicated.' });
    } finally {
      await page.close();
    }
  }, patience(300_000));
});
