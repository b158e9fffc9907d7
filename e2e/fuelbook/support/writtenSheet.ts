// A weekly sheet filled in with blue pen and scanned slightly askew: the print document
// with blue writing placed in its fields, printed by Chromium, rasterised at 200 DPI by
// poppler, turned by ImageMagick and wrapped as a scanned PDF (pdf-lib).
import { execFile } from 'node:child_process';
import { readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { PDFDocument } from 'pdf-lib';
import type { Browser } from '../../lib/chromium';
import { cachedFixture } from '../../lib/fixtureCache';
import { freshDir } from '../../lib/paths';
import { formGeometry } from '../../../apps/fuelbook/web/src/lib/recognition/formGeometry';

/** What is written where: region key → text. */
export type Writing = Record<string, string>;

function writingHtml(writing: Writing): Map<number, string> {
  const byPage = new Map<number, string>();
  for (const page of [1, 2, 3]) {
    const parts = formGeometry('v1', page).regions
      .filter((r) => writing[r.key] !== undefined)
      .map((r) => {
        const [left, top, width, height] = [r.rect.x * 297, r.rect.y * 210, r.rect.width * 297, r.rect.height * 210];
        return `<div style="position:absolute;left:${left + 1.5}mm;top:${top}mm;width:${width - 2}mm;height:${height}mm;display:flex;align-items:center;` +
          `font:${Math.min(3.4, height * 0.4)}mm 'DejaVu Sans',sans-serif;color:#1d3fb8;z-index:9;white-space:nowrap">${writing[r.key]}</div>`;
      });
    byPage.set(page, parts.join(''));
  }
  return byPage;
}

/** The print document with the writing placed on each of its three page sections. */
function filledIn(html: string, writing: Writing): string {
  const pages = writingHtml(writing);
  let n = 0;
  // Each printed page section opens with its four registration marks; the writing goes beside the first.
  return html.replace(/<div class="reg tl"/g, (mark) => {
    n += 1;
    return `${pages.get(n) ?? ''}${mark}`;
  });
}

const run = promisify(execFile);

/** The scan of `html` with `writing` placed in it, turned by `rotationDegrees`; several files scan the same sheet, so each scan is made once per run. */
export function scannedWrittenSheet(browser: Browser, html: string, writing: Writing, rotationDegrees = 0.5): Promise<Uint8Array> {
  return cachedFixture('written-sheet', [html, writing, rotationDegrees], () => scan(browser, html, writing, rotationDegrees));
}

async function scan(browser: Browser, html: string, writing: Writing, rotationDegrees: number): Promise<Uint8Array> {
  const dir = freshDir('written-sheet');
  writeFileSync(join(dir, 'sheet.html'), filledIn(html, writing));
  const page = await browser.context.newPage();
  try {
    await page.goto(`file://${join(dir, 'sheet.html')}`);
    await page.evaluate(() => document.fonts.ready);
    await page.pdf({ path: join(dir, 'sheet.pdf'), format: 'A4', landscape: true, printBackground: true, preferCSSPageSize: true });
  } finally {
    await page.close();
  }
  await run('pdftoppm', ['-r', '200', join(dir, 'sheet.pdf'), join(dir, 'page')]);
  const pages = [1, 2, 3].map((n) => ({ ppm: join(dir, `page-${n}.ppm`), png: join(dir, `scan-${n}.png`) }));
  for (const { ppm, png } of pages) {
    await run('convert', [ppm, '-background', 'white', '-rotate', String(rotationDegrees), '-gravity', 'center', '-extent', '2339x1654', png]);
  }
  const scanned = await PDFDocument.create();
  for (const { png } of pages) {
    const image = await scanned.embedPng(readFileSync(png));
    scanned.addPage([841.89, 595.28]).drawImage(image, { x: 0, y: 0, width: 841.89, height: 595.28 });
  }
  const bytes = await scanned.save();
  rmSync(dir, { recursive: true, force: true });
  return bytes;
}
