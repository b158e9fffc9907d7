// The writer's ink apart from the printed form: blue ink when there is any, else dark
// strokes that are neither printed rules nor the cell's border. The isolated ink is
// what the recognizer reads and what decides marks and blank rows.
import { luminanceAt, type PixelImage } from './pixelImage.ts';
import { sha256Hex } from '../sha256Hex.ts';

export type InkKind = 'blue' | 'black' | 'none';

export interface InkCrop {
  original: PixelImage;
  /** The ink black on white, cut to its bounding box widened by 3 pixels. */
  processed: PixelImage;
  /** The ink, dilated by one pixel: one flag per pixel of the original. */
  mask: Uint8Array;
  inkKind: InkKind;
  inkCoverage: number;
  cropHash: string;
}

export const MIN_INK_COVERAGE = 0.001;
/** Centres of the returned-page tick boxes 1, 2 and 3, as fractions of the strip's width. */
const RETURNED_BOX_CENTRES = [0.17, 0.223, 0.273];
const RETURNED_STRIP_MM = { width: 168, height: 8 };
const RETURNED_BOX_MM = 4.5;
const TICK_BOX_INSET_MM = 0.8;
const RULED_COLUMN_FIELDS = new Set(['date', 'assetCode', 'litres', 'voided']);

function dilate(mask: Uint8Array, w: number, h: number): Uint8Array {
  const out = new Uint8Array(mask.length);
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      if (!mask[y * w + x]) continue;
      for (let yy = Math.max(0, y - 1); yy <= Math.min(h - 1, y + 1); yy += 1) {
        for (let xx = Math.max(0, x - 1); xx <= Math.min(w - 1, x + 1); xx += 1) out[yy * w + xx] = 1;
      }
    }
  }
  return out;
}

const coverage = (mask: Uint8Array) => (mask.length === 0 ? 0 : mask.reduce((n, v) => n + v, 0) / mask.length);

function blueMask({ data, width, height }: PixelImage): Uint8Array {
  const mask = new Uint8Array(width * height);
  for (let p = 0; p < mask.length; p += 1) {
    const [r, g, b] = [data[p * 4], data[p * 4 + 1], data[p * 4 + 2]];
    if (b - r >= 34 && b - g >= 15 && b <= 245) mask[p] = 1;
  }
  return mask;
}

/** Lines (rows or columns) where at least `share` of the cross positions are dark within `band` lines. */
function ruleLines(dark: Uint8Array, lines: number, across: number, at: (line: number, pos: number) => number, band: number, share: number): boolean[] {
  const hit = Array.from({ length: lines }, (_, line) => {
    const seen = new Uint8Array(across);
    for (let l = Math.max(0, line - band); l <= Math.min(lines - 1, line + band); l += 1) {
      for (let pos = 0; pos < across; pos += 1) if (dark[at(l, pos)]) seen[pos] = 1;
    }
    return seen.reduce((n, v) => n + v, 0) >= share * across;
  });
  return hit;
}

function blackMask({ data, width: w, height: h }: PixelImage, field: string): Uint8Array {
  const dark = new Uint8Array(w * h);
  for (let p = 0; p < dark.length; p += 1) if (luminanceAt(data, p * 4) < 145) dark[p] = 1;
  const band = h >= 12 ? 1 : 0;
  const ruleRows = ruleLines(dark, h, w, (y, x) => y * w + x, band, 0.72);
  const ruleColumns = RULED_COLUMN_FIELDS.has(field) ? ruleLines(dark, w, h, (x, y) => y * w + x, band, 0.68) : new Array<boolean>(w).fill(false);
  const borderX = Math.max(1, Math.round(0.015 * w));
  const borderY = Math.max(1, Math.round(0.05 * h));
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      if (ruleRows[y] || ruleColumns[x] || x < borderX || x >= w - borderX || y < borderY || y >= h - borderY) dark[y * w + x] = 0;
    }
  }
  return dark;
}

/**
 * In the pages-returned strip only the insides of the three printed tick boxes can hold
 * a tick: the strip's printed label and the boxes' own outlines are print, not ink.
 */
function keepTickBoxInsides(mask: Uint8Array, w: number, h: number): void {
  const halfX = (RETURNED_BOX_MM / 2 - TICK_BOX_INSET_MM) * (w / RETURNED_STRIP_MM.width);
  const halfY = (RETURNED_BOX_MM / 2 - TICK_BOX_INSET_MM) * (h / RETURNED_STRIP_MM.height);
  for (let y = 0; y < h; y += 1) {
    const insideY = Math.abs(y + 0.5 - h / 2) <= halfY;
    for (let x = 0; x < w; x += 1) {
      if (insideY && RETURNED_BOX_CENTRES.some((c) => Math.abs(x + 0.5 - c * w) <= halfX)) continue;
      mask[y * w + x] = 0;
    }
  }
}

function inkImage(mask: Uint8Array, w: number, h: number): PixelImage {
  let [left, top, right, bottom] = [w, h, -1, -1];
  for (let y = 0; y < h; y += 1) {
    for (let x = 0; x < w; x += 1) {
      if (!mask[y * w + x]) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
  }
  if (right < 0) return { data: new Uint8ClampedArray([255, 255, 255, 255]), width: 1, height: 1 };
  [left, top, right, bottom] = [Math.max(0, left - 3), Math.max(0, top - 3), Math.min(w - 1, right + 3), Math.min(h - 1, bottom + 3)];
  const [cw, ch] = [right - left + 1, bottom - top + 1];
  const data = new Uint8ClampedArray(cw * ch * 4);
  for (let y = 0; y < ch; y += 1) {
    for (let x = 0; x < cw; x += 1) {
      const v = mask[(top + y) * w + left + x] ? 0 : 255;
      data.set([v, v, v, 255], (y * cw + x) * 4);
    }
  }
  return { data, width: cw, height: ch };
}

/** The added ink of one aligned field crop; fails only where Web Crypto is missing. */
export async function isolateInk(crop: PixelImage, field: string): Promise<InkCrop> {
  const { width: w, height: h } = crop;
  let kind: InkKind = 'blue';
  let raw = blueMask(crop);
  let mask = dilate(raw, w, h);
  if (coverage(mask) < MIN_INK_COVERAGE) {
    raw = blackMask(crop, field);
    if (field === 'pagesReturned') keepTickBoxInsides(raw, w, h);
    mask = dilate(raw, w, h);
    kind = 'black';
    if (coverage(mask) < MIN_INK_COVERAGE) {
      kind = 'none';
      raw = new Uint8Array(w * h);
      mask = raw;
    }
  }
  const processed = inkImage(raw, w, h);
  const cropHash = await sha256Hex(processed.data, 'Local crop hashing requires Web Crypto.');
  return { original: crop, processed, mask, inkKind: kind, inkCoverage: coverage(mask), cropHash };
}

export type RowState = 'completed' | 'voided' | 'blank' | 'uncertain';
const MAIN_ROW_FIELDS = ['date', 'time', 'assetCode', 'litres', 'activityCode'];

/** Whether a printed row carries an issue, a voided issue, nothing, or something unclear. */
export function classifyRow(crops: Partial<Record<string, InkCrop>>): RowState {
  const written = MAIN_ROW_FIELDS.filter((f) => (crops[f]?.inkCoverage ?? 0) >= 0.01).length;
  const voidInk = crops.voided?.inkCoverage ?? 0;
  if (written >= 3) return voidInk >= 0.012 ? 'voided' : 'completed';
  if (written === 0 && voidInk < 0.1) return 'blank';
  return 'uncertain';
}


/** Box numbers (1, 2, 3) ticked in the returned-pages strip, from the strokes' horizontal centres. */
export function detectReturnedPageMarks(crop: InkCrop): number[] {
  const { width: w, height: h } = crop.original;
  const seen = new Uint8Array(w * h);
  const minPixels = Math.max(4, Math.round(0.5 * h));
  const ticked = new Set<number>();
  for (let start = 0; start < seen.length; start += 1) {
    if (!crop.mask[start] || seen[start]) continue;
    const stack = [start];
    seen[start] = 1;
    let [count, minX, maxX] = [0, w, -1];
    while (stack.length > 0) {
      const p = stack.pop()!;
      const [x, y] = [p % w, Math.floor(p / w)];
      count += 1;
      minX = Math.min(minX, x);
      maxX = Math.max(maxX, x);
      for (let dy = -1; dy <= 1; dy += 1) {
        for (let dx = -1; dx <= 1; dx += 1) {
          const [nx, ny] = [x + dx, y + dy];
          const q = ny * w + nx;
          if (nx >= 0 && nx < w && ny >= 0 && ny < h && crop.mask[q] && !seen[q]) {
            seen[q] = 1;
            stack.push(q);
          }
        }
      }
    }
    if (count < minPixels) continue;
    const centre = (minX + maxX + 1) / 2 / w;
    RETURNED_BOX_CENTRES.forEach((c, i) => {
      if (Math.abs(centre - c) <= 0.025) ticked.add(i + 1);
    });
  }
  return [...ticked].sort();
}
