// A field cut out of the scan through the page's alignment, as if the paper had been
// scanned perfectly straight.
import { mapCropRect, type NormalizedRect } from './formGeometry.ts';
import type { PixelImage } from './pixelImage.ts';
import { applyAlignment, type PageAlignment } from './registration.ts';

/** Bilinear sample of the four channels at (x, y) in pixel-centre coordinates; off the page is white. */
function sample(page: PixelImage, x: number, y: number, out: Uint8ClampedArray, at: number): void {
  if (x < 0 || y < 0 || x > page.width - 1 || y > page.height - 1) {
    out.fill(255, at, at + 4);
    return;
  }
  const [x0, y0] = [Math.floor(x), Math.floor(y)];
  const [x1, y1] = [Math.min(page.width - 1, x0 + 1), Math.min(page.height - 1, y0 + 1)];
  const [fx, fy] = [x - x0, y - y0];
  const d = page.data;
  for (let c = 0; c < 4; c += 1) {
    const top = d[(y0 * page.width + x0) * 4 + c] * (1 - fx) + d[(y0 * page.width + x1) * 4 + c] * fx;
    const bottom = d[(y1 * page.width + x0) * 4 + c] * (1 - fx) + d[(y1 * page.width + x1) * 4 + c] * fx;
    out[at + c] = Math.round(top * (1 - fy) + bottom * fy);
  }
}

export function cropAligned(page: PixelImage, alignment: PageAlignment, rect: NormalizedRect): PixelImage {
  if (alignment.status === 'unavailable' || alignment.canonicalToSource.length !== 8) {
    throw new Error('Cannot crop a weekly PDF page without safe alignment.');
  }
  const box = mapCropRect(rect, page.width, page.height);
  const data = new Uint8ClampedArray(box.width * box.height * 4);
  for (let j = 0; j < box.height; j += 1) {
    for (let i = 0; i < box.width; i += 1) {
      const p = applyAlignment(alignment.canonicalToSource, { x: box.left + i + 0.5, y: box.top + j + 0.5 });
      sample(page, p.x - 0.5, p.y - 0.5, data, (j * box.width + i) * 4);
    }
  }
  return { data, width: box.width, height: box.height };
}
