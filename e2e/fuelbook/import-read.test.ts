// A returned sheet read in Chromium by the page's import code with the real native side
// (the test host) behind its bridge: the PDF is read through the native reader,
// identified by its QR codes, read with a recognizer that cannot start (the import
// still completes, every field left for manual capture, with the unavailable warning),
// committed as managed evidence; the same PDF again stops before any copy; another
// tank's PDF routes to that tank's sheet; a company switch mid-run stops the read.
import { writeFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { PDFDocument, rgb, StandardFonts } from 'pdf-lib';
import QRCode from 'qrcode';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { pageQrPayload } from '../../apps/fuelbook/web/src/lib/model/sheets';
import { importFixture, SHEET_ID } from '../../apps/fuelbook/web/src/lib/importDrafts/testing/importFixture';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { hostAndChromium, openImportPage } from './support/importPage';

const files = freshDir('fuelbook-returned');

const running = hostAndChromium();

/**
 * A scanned three-page sheet of the tank and week: the four corner marks, each page's QR
 * code in its printed box, and blue handwriting strokes across the first printed row.
 */
async function returnedSheet(name: string, tankCode: string, marker: string): Promise<string> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  const sheetId = `KARO-${tankCode}-2026-W10`;
  for (const n of [1, 2, 3]) {
    const page = doc.addPage([841.89, 595.28]);
    page.drawText(`${sheetId}-p0${n}  Page ${n} of 3  FORM V1  ${marker}`, { x: 40, y: 40, size: 9, font });
    const payload = pageQrPayload({
      sheetId, pageNumber: n, totalPages: 3, formVersion: 'v1', businessName: 'Karoo Boerdery (Pty) Ltd', tankLabel: `Main tank (${tankCode})`,
      isoWeek: '2026-W10', weekStart: '2026-03-02', weekEnd: '2026-03-08',
    });
    const image = await doc.embedPng(await QRCode.toBuffer(payload, { errorCorrectionLevel: 'M', margin: 1, scale: 4 }));
    const mm = 72 / 25.4;
    page.drawImage(image, { x: 271 * mm, y: (210 - 31 - 19) * mm, width: 18 * mm, height: 18 * mm });
    for (const [x, y] of [[5.5, 5.5], [291.5, 5.5], [5.5, 204.5], [291.5, 204.5]]) {
      page.drawRectangle({ x: (x - 2.5) * mm, y: (210 - y - 2.5) * mm, width: 5 * mm, height: 5 * mm, color: rgb(0.06, 0.1, 0.18) });
    }
    for (let x = 10; x < 285; x += 6) {
      page.drawLine({ start: { x: x * mm, y: (210 - 66) * mm }, end: { x: (x + 3) * mm, y: (210 - 72) * mm }, thickness: 1.2, color: rgb(0.1, 0.2, 0.85) });
    }
  }
  const path = join(files, name);
  writeFileSync(path, await doc.save());
  return path;
}

async function probePage(): Promise<Page> {
  const page = await running.browser().context.newPage();
  await openImportPage(page, running.host());
  return page;
}

const call = (page: Page, name: string, ...args: unknown[]) =>
  page.evaluate(([n, a]) => (globalThis as any).importProbe[n as string](...(a as unknown[])), [name, args] as const) as Promise<any>;

function twoTanks() {
  const doc = importFixture();
  doc.tanks.push({ ...doc.tanks[0], id: 'tank-2', code: 'TA2', name: 'Dam tank', accountId: 'acc-tank-2' });
  doc.accounts.push({ id: 'acc-tank-2', kind: 'tank', label: 'Tank TA2', entityId: 'tank-2', active: true });
  doc.sheets.push({ ...doc.sheets[0], id: 'sheet-ta2-w10', tankEntityId: 'tank-2', tankAccountId: 'acc-tank-2', identity: { ...doc.sheets[0].identity, sheetId: 'KARO-TA2-2026-W10', tankCode: 'TA2' } });
  return doc;
}

describe('reading a returned sheet in Chromium', () => {
  it('reads, commits with the unavailable warning, refuses the same PDF again, and routes another tank’s PDF there', async () => {
    const page = await probePage();
    const entityId = await call(page, 'open', twoTanks());
    const path = await returnedSheet('week10-TA1.pdf', 'TA1', 'first');

    const read = await call(page, 'read', SHEET_ID, path);
    // Only the marks decided from ink alone (void box, signature, returned pages) are suggested: nothing was read.
    expect(read.outcome.kind).toBe('prepared');
    expect(read.outcome.message).toMatch(/^Read as sheet KARO-TA1-2026-W10 — 3 of 3 pages\. \d+ field suggestions? prepared locally\.$/);
    expect(read.progress).toContain('Aligning page 2 and reading handwriting locally…');
    expect(read.progress).toContain('Rendering at 200 DPI (3 of 3)…');
    const prepared = read.outcome.prepared;
    expect(prepared.identity).toMatchObject({ sheetId: 'KARO-TA1-2026-W10', pageNumbers: [1, 2, 3] });
    expect(prepared.warnings).toContainEqual(expect.stringMatching(/^Local handwriting reading is unavailable on this computer, so no field suggestions were prepared\./));

    const committed = await call(page, 'commit', prepared, read.outcome.context, read.outcome.generation, false);
    expect(committed.outcome.ok).toBe(true);
    expect(committed.outcome.message).toMatch(/^Imported week10-TA1\.pdf as managed evidence and prepared \d+ handwritten field suggestions? across 20 printed row slots\. Every suggestion still requires review; nothing was posted\.$/);
    const reviews = committed.doc.weeklyPdfImports[0].rows.flatMap((r: any) => Object.entries(r.fields));
    expect(reviews.filter(([f, r]: any) => ['date', 'assetCode', 'litres'].includes(f) && r.reviewState !== 'unreadable')).toEqual([]);
    expect(readdirSync(join(running.host().dataDir, 'entities', entityId, 'evidence'))).toEqual([`returned-weekly-sheet-${prepared.sha256}.pdf`]);
    const sheet = committed.doc.sheets.find((s: any) => s.id === SHEET_ID);
    expect(sheet.status).toBe('OcrReview');
    expect(committed.doc.weeklyPdfImports[0].recognition.warnings.length).toBeGreaterThan(0);

    // The same file again: the read stops at the duplicate, and nothing reaches the native copy.
    const again = await call(page, 'read', SHEET_ID, path);
    expect(again.outcome).toEqual({ kind: 'stopped', hint: false, message: 'This exact PDF is already imported for KARO-TA1-2026-W10. No rows or evidence were duplicated.' });
    const twice = await call(page, 'commit', prepared, read.outcome.context, read.outcome.generation, false);
    expect(twice.outcome).toMatchObject({ ok: false, message: 'This exact PDF is already imported for KARO-TA1-2026-W10. Nothing was duplicated.' });
    expect(twice.calls).toEqual([]);

    // Another tank's sheet, picked on this one: routed there, and on this sheet it asks to open it.
    const other = await returnedSheet('week10-TA2.pdf', 'TA2', 'other');
    expect(await call(page, 'route', other)).toEqual({ kind: 'open_draft', sheetId: 'sheet-ta2-w10', message: 'Read as sheet KARO-TA2-2026-W10 — opening it…' });
    const elsewhere = await call(page, 'read', SHEET_ID, other);
    expect(elsewhere.outcome).toMatchObject({ kind: 'navigate', sheetId: 'sheet-ta2-w10' });
    expect(elsewhere.outcome.message).toMatch(/The PDF was verified locally, but it belongs to another sheet\.$/);
    await page.close();
  }, patience(120_000));

  it('stops a read when the company is switched while a page is being read', async () => {
    const page = await probePage();
    await call(page, 'open', twoTanks());
    const path = await returnedSheet('week10-switch.pdf', 'TA1', 'switch');
    const read = await call(page, 'read', SHEET_ID, path, { switchCompanyOnPage: 2 });
    expect(read.outcome).toEqual({ kind: 'stopped', hint: false, message: 'Import stopped because the active company or weekly sheet changed. No draft or evidence was changed.' });
    await page.close();
  }, patience(120_000));
});
