// A weekly sheet as it comes back from a perfect scanner: the print document printed
// to PDF by Chromium and rasterised at 200 DPI by poppler, as RGBA page images.
import { execFile } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { Browser } from '../../lib/chromium';
import { freshDir } from '../../lib/paths';
import type { PixelImage } from '../../../apps/fuelbook/web/src/lib/recognition/pixelImage';

function ppmAsRgba(path: string): PixelImage {
  const bytes = readFileSync(path);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(bytes.subarray(0, 40).toString('latin1'));
  if (!header) throw new Error(`${path} is not a binary PPM`);
  const [width, height] = [Number(header[1]), Number(header[2])];
  const rgb = bytes.subarray(header[0].length);
  const data = new Uint8ClampedArray(width * height * 4);
  for (let p = 0; p < width * height; p += 1) data.set([rgb[p * 3], rgb[p * 3 + 1], rgb[p * 3 + 2], 255], p * 4);
  return { data, width, height };
}

/** The printed pages of the document as 200 DPI images, and the PDF Chromium printed. */
export async function printAndScan(browser: Browser, html: string): Promise<{ pdfPath: string; pages: PixelImage[] }> {
  const dir = freshDir('printed-scan');
  const file = join(dir, 'sheet.html');
  writeFileSync(file, html);
  const page = await browser.context.newPage();
  try {
    await page.goto(`file://${file}`);
    await page.evaluate(() => document.fonts.ready);
    await page.pdf({ path: join(dir, 'sheet.pdf'), format: 'A4', landscape: true, printBackground: true, preferCSSPageSize: true });
  } finally {
    await page.close();
  }
  await promisify(execFile)('pdftoppm', ['-r', '200', join(dir, 'sheet.pdf'), join(dir, 'page')]);
  return { pdfPath: join(dir, 'sheet.pdf'), pages: [1, 2, 3].map((n) => ppmAsRgba(join(dir, `page-${n}.ppm`))) };
}
