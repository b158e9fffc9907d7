// The printed weekly sheet, unwritten, read back as the scan reader reads it: every
// page aligns by its four marks and no field crop finds ink in the printed form.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { cropAligned } from '../../apps/fuelbook/web/src/lib/recognition/alignedCrop';
import { formGeometry } from '../../apps/fuelbook/web/src/lib/recognition/formGeometry';
import { detectReturnedPageMarks, isolateInk } from '../../apps/fuelbook/web/src/lib/recognition/inkIsolation';
import type { PixelImage } from '../../apps/fuelbook/web/src/lib/recognition/pixelImage';
import { estimatePageAlignment } from '../../apps/fuelbook/web/src/lib/recognition/registration';
import { buildSheetPrintHtml } from '../../apps/fuelbook/web/src/lib/sheetPrint';
import { launchChromium, type Browser } from '../lib/chromium';
import { patience } from '../lib/patience';
import { printAndScan } from './support/printedScan';
import { META, SHEET } from './support/writtenSheetFixture';

let browser: Browser;
let pages: PixelImage[];
beforeAll(async () => {
  browser = await launchChromium();
  pages = (await printAndScan(browser, await buildSheetPrintHtml(SHEET, META))).pages;
}, patience(180_000));
afterAll(async () => {
  await browser?.close();
});

describe('a blank printed sheet', () => {
  it.each([1, 2, 3])('page %i aligns by four marks and has no ink in any field', async (pageNumber) => {
    const image = pages[pageNumber - 1];
    const alignment = estimatePageAlignment(image);
    expect([alignment.status, alignment.registrationMarks.length]).toEqual(['projective', 4]);
    expect(alignment.quality).toBeGreaterThan(0.95);
    const inked: string[] = [];
    for (const region of formGeometry('v1', pageNumber).regions) {
      const crop = await isolateInk(cropAligned(image, alignment, region.rect), region.field);
      if (crop.inkCoverage >= 0.001) inked.push(`${region.key} ${crop.inkKind} ${crop.inkCoverage.toFixed(4)}`);
    }
    expect(inked).toEqual([]);
  });
});

describe('pages returned ticked in black pen on the printed close page', () => {
  it('finds box 2 alone', async () => {
    const image = pages[2];
    const copy = { ...image, data: new Uint8ClampedArray(image.data) };
    const mm = image.width / 297;
    // An X 4 mm wide over box 2, centred 0.223 of the way along the strip (9 mm + 0.223 × 168 mm, 128.5 mm down).
    const [cx, cy] = [(9 + 0.223 * 168) * mm, 128.5 * mm];
    for (let t = -2 * mm; t <= 2 * mm; t += 0.25) {
      for (const [x, y] of [[cx + t, cy + t], [cx + t, cy - t]]) {
        for (let k = -2; k <= 2; k += 1) copy.data.set([25, 25, 30, 255], (Math.round(y) * image.width + Math.round(x) + k) * 4);
      }
    }
    const alignment = estimatePageAlignment(copy);
    const region = formGeometry('v1', 3).regions.find((r) => r.field === 'pagesReturned')!;
    const crop = await isolateInk(cropAligned(copy, alignment, region.rect), region.field);
    expect([crop.inkKind, detectReturnedPageMarks(crop)]).toEqual(['black', [2]]);
  });
});
