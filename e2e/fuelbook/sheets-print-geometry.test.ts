// The printed weekly sheet where the scan reader looks for it. Chromium prints the
// sheet to PDF without the program's fonts (and once more with a wide serif forced on
// every text), poppler rasterises it at 200 DPI, and the marks, rules, close fields,
// tick boxes and page QR are measured on the pixels.
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import jsQR from 'jsqr';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createWeeklySheet, pageQrPayload, tankLabel } from '../../apps/fuelbook/web/src/lib/model/sheets';
import { buildSheetPrintHtml, closeFields, printLayout, returnedPageBoxFractions, rowHeightOf } from '../../apps/fuelbook/web/src/lib/sheetPrint';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';

const DPI = 200;
const PX = DPI / 25.4;
const TOLERANCE = 0.3;
const DARK = 110;

interface Raster { width: number; height: number; rgb: Buffer }

function readPpm(path: string): Raster {
  const data = readFileSync(path);
  const header = /^P6\s+(\d+)\s+(\d+)\s+255\s/.exec(data.subarray(0, 40).toString('latin1'));
  if (!header) throw new Error(`${path} is not a binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: data.subarray(header[0].length) };
}

const lum = (r: Raster, x: number, y: number) => {
  const i = (y * r.width + x) * 3;
  return 0.299 * r.rgb[i]! + 0.587 * r.rgb[i + 1]! + 0.114 * r.rgb[i + 2]!;
};
const px = (mm: number) => Math.round(mm * PX);
const dark = (r: Raster, xMm: number, yMm: number) => lum(r, px(xMm), px(yMm)) < DARK;

/** Where dark runs along a line end (the first light pixel after each run), in millimetres. */
function runEnds(r: Raster, axis: 'x' | 'y', fixedMm: number, fromMm: number, toMm: number): number[] {
  const ends: number[] = [];
  const fixed = px(fixedMm);
  let inRun = false;
  for (let p = px(fromMm); p <= px(toMm); p++) {
    const isDark = (axis === 'y' ? lum(r, fixed, p) : lum(r, p, fixed)) < DARK;
    if (inRun && !isDark) ends.push(p / PX);
    inRun = isDark;
  }
  return ends;
}

function runStarts(r: Raster, axis: 'x' | 'y', fixedMm: number, fromMm: number, toMm: number): number[] {
  const starts: number[] = [];
  const fixed = px(fixedMm);
  let inRun = false;
  for (let p = px(fromMm); p <= px(toMm); p++) {
    const isDark = (axis === 'y' ? lum(r, fixed, p) : lum(r, p, fixed)) < DARK;
    if (!inRun && isDark) starts.push(p / PX);
    inRun = isDark;
  }
  return starts;
}

/** Centre and count of the dark pixels inside a box given in millimetres. */
function darkCentre(r: Raster, left: number, top: number, width: number, height: number) {
  let n = 0, sx = 0, sy = 0;
  for (let y = px(top); y < px(top + height); y++) {
    for (let x = px(left); x < px(left + width); x++) {
      if (lum(r, x, y) < DARK) { n++; sx += x + 0.5; sy += y + 0.5; }
    }
  }
  return { n, x: n ? sx / n / PX : NaN, y: n ? sy / n / PX : NaN };
}

/** How far the closest of the edges lies from where it should be. */
const nearest = (edges: number[], want: number) => Math.min(...edges.map((e) => Math.abs(e - want)));

function minLuminance(r: Raster, left: number, top: number, width: number, height: number): number {
  let min = 255;
  for (let y = px(top); y < px(top + height); y++) for (let x = px(left); x < px(left + width); x++) min = Math.min(min, lum(r, x, y));
  return min;
}

function rgbaCrop(r: Raster, left: number, top: number, width: number, height: number) {
  const x0 = px(left), y0 = px(top), w = px(width), h = px(height);
  const out = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; y++) {
    for (let x = 0; x < w; x++) {
      const i = ((y0 + y) * r.width + x0 + x) * 3, o = (y * w + x) * 4;
      out[o] = r.rgb[i]!; out[o + 1] = r.rgb[i + 1]!; out[o + 2] = r.rgb[i + 2]!; out[o + 3] = 255;
    }
  }
  return { data: out, width: w, height: h };
}

const SHEET = createWeeklySheet({
  id: 'sheet-2026-W15-TA1-test', businessCode: 'KARO', tankCode: 'TA1', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1',
  isoWeek: '2026-W15', createdAt: '2026-04-06T07:00:00.000Z',
});
const META = { businessName: 'Karoo Boerdery & Seuns (Pty) Ltd', vatNumber: '4123456789', tankName: 'Main tank', tankLocation: 'Yard', capacityLitres: 5000 };
const payload = (page: number) =>
  pageQrPayload({
    sheetId: SHEET.identity.sheetId, pageNumber: page, totalPages: 3, formVersion: 'v1', businessName: META.businessName,
    tankLabel: tankLabel({ name: META.tankName, code: 'TA1' }), isoWeek: '2026-W15', weekStart: SHEET.weekStart, weekEnd: SHEET.weekEnd,
  });

const VARIANTS = [
  { name: 'without the program fonts', style: '' },
  { name: 'with a wide serif forced on every text', style: '<style>body, body * { font-family: "DejaVu Serif", serif !important; letter-spacing: 0.2mm !important; }</style>' },
] as const;

let browser: Browser;
const pages = new Map<string, Raster[]>();

beforeAll(async () => {
  // The sheet names fonts the machine does not have; printing must not depend on them.
  expect(execFileSync('fc-match', ['Source Sans 3'], { encoding: 'utf8' })).not.toMatch(/Source Sans/i);
  expect(execFileSync('fc-match', ['IBM Plex Mono'], { encoding: 'utf8' })).not.toMatch(/Plex/i);
  browser = await launchChromium();
  const html = await buildSheetPrintHtml(SHEET, META);
  for (const variant of VARIANTS) {
    const dir = freshDir('sheet-print');
    const file = join(dir, 'sheet.html');
    writeFileSync(file, variant.style ? html.replace('</head>', `${variant.style}</head>`) : html);
    const page = await browser.context.newPage();
    await page.goto(`file://${file}`);
    await page.evaluate(() => document.fonts.ready);
    await page.pdf({ path: join(dir, 'sheet.pdf'), format: 'A4', landscape: true, printBackground: true, preferCSSPageSize: true });
    await page.close();
    execFileSync('pdftoppm', ['-r', String(DPI), join(dir, 'sheet.pdf'), join(dir, 'page')]);
    pages.set(variant.name, [1, 2, 3].map((n) => readPpm(join(dir, `page-${n}.ppm`))));
  }
}, patience(120_000));

afterAll(async () => {
  await browser?.close();
});

describe.each(VARIANTS)('the printed sheet $name', ({ name }) => {
  const page = (n: number) => pages.get(name)![n - 1]!;

  it('prints three A4 landscape pages with a mark centred 5.5 mm in from both edges of every corner', () => {
    for (const n of [1, 2, 3]) {
      const r = page(n);
      expect(Math.abs(r.width - px(297))).toBeLessThanOrEqual(2);
      expect(Math.abs(r.height - px(210))).toBeLessThanOrEqual(2);
      for (const [cx, cy] of [[5.5, 5.5], [291.5, 5.5], [5.5, 204.5], [291.5, 204.5]] as const) {
        // Measured along lines 1.5 mm toward the page's edges, where the frame cannot touch the mark.
        const towardX = cx < 148 ? cx - 1.5 : cx + 1.5;
        const towardY = cy < 105 ? cy - 1.5 : cy + 1.5;
        const across = { start: runStarts(r, 'x', towardY, cx - 4, cx + 4), end: runEnds(r, 'x', towardY, cx - 4, cx + 4) };
        const down = { start: runStarts(r, 'y', towardX, cy - 4, cy + 4), end: runEnds(r, 'y', towardX, cy - 4, cy + 4) };
        for (const run of [across, down]) {
          expect(run.start, `page ${n} mark at ${cx},${cy}`).toHaveLength(1);
          expect(Math.abs(run.end[0]! - run.start[0]! - 5)).toBeLessThanOrEqual(TOLERANCE);
        }
        expect(Math.abs((across.start[0]! + across.end[0]!) / 2 - cx)).toBeLessThanOrEqual(TOLERANCE);
        expect(Math.abs((down.start[0]! + down.end[0]!) / 2 - cy)).toBeLessThanOrEqual(TOLERANCE);
      }
    }
  });

  it.each([1, 2])('puts the rows of page %i at 63.2 mm and its row height, and the twelve column edges', (n) => {
    const r = page(n);
    const h = rowHeightOf(n);
    const col = printLayout.columnWidth;
    // Down the time column, clear of its free box: the header band ends at row 1's top, then one rule per row.
    const rules = runEnds(r, 'y', 7 + 2 * col + 1.2, 56, 63.2 + 10 * h + 0.4);
    expect(rules).toHaveLength(11);
    rules.forEach((edge, k) => expect(Math.abs(edge - (63.2 + k * h)), `rule ${k}`).toBeLessThanOrEqual(TOLERANCE));
    for (let k = 1; k <= 10; k++) expect(Math.abs(rules[k]! - rules[k - 1]! - h)).toBeLessThanOrEqual(TOLERANCE);
    expect(Math.abs((rules[10]! - rules[0]!) / 10 - h)).toBeLessThanOrEqual(0.05);
    // Across every row, below its boxes: the frame's left edge, eleven column rules, the frame's right edge.
    for (let row = 0; row < 10; row++) {
      const y = 63.2 + row * h + h - 1.4;
      const starts = runStarts(r, 'x', y, 6, 291);
      const ends = runEnds(r, 'x', y, 6, 291);
      expect(Math.abs(starts[0]! - 7)).toBeLessThanOrEqual(TOLERANCE);
      expect(ends).toHaveLength(13);
      ends.slice(1).forEach((edge, i) => expect(Math.abs(edge - (7 + (i + 1) * col)), `row ${row} column edge ${i + 1}`).toBeLessThanOrEqual(TOLERANCE));
    }
  });

  it('draws each close-page writing line just under its field and leaves the field itself blank', () => {
    const r = page(3);
    const lined = Object.entries(closeFields).filter(([field]) => field !== 'pagesReturned');
    for (const [field, box] of lined) {
      const middle = box.left + box.width / 2;
      const bottom = box.top + box.height;
      const underline = runStarts(r, 'y', middle, bottom - 1.5, bottom + 1.5);
      expect(underline, field).toHaveLength(1);
      expect(Math.abs(underline[0]! - bottom), field).toBeLessThanOrEqual(TOLERANCE);
      const lineY = underline[0]! + 0.15;
      expect(nearest(runStarts(r, 'x', lineY, box.left - 1.5, box.left + 1.5), box.left), `${field} left`).toBeLessThanOrEqual(TOLERANCE);
      expect(nearest(runEnds(r, 'x', lineY, box.left + box.width - 1.5, box.left + box.width + 1.5), box.left + box.width), `${field} right`).toBeLessThanOrEqual(TOLERANCE);
      expect(darkCentre(r, box.left + 0.5, box.top + 0.5, box.width - 1, box.height - 1).n, `${field} is blank`).toBe(0);
    }
  });

  it('draws the three returned-page boxes as bordered squares centred where the reader looks', () => {
    const r = page(3);
    const field = closeFields.pagesReturned;
    returnedPageBoxFractions.forEach((fraction, i) => {
      const cx = field.left + fraction * field.width;
      const box = darkCentre(r, cx - 3.5, field.top, 7, field.height);
      expect(Math.abs(box.x - cx), `box ${i + 1}`).toBeLessThanOrEqual(TOLERANCE);
      expect(box.y).toBeGreaterThan(field.top + 2);
      expect(box.y).toBeLessThan(field.top + field.height - 2);
      // A bordered square: dark at its edge, white in its middle.
      expect(dark(r, cx, box.y)).toBe(false);
      expect(runStarts(r, 'x', box.y, cx - 3.5, cx + 3.5)).toHaveLength(2);
    });
  });

  it.each([1, 2, 3])("decodes page %i's QR from the reader's 270-290 × 31-51 mm box, clear of its edges", (n) => {
    const r = page(n);
    const found = jsQR(...(Object.values(rgbaCrop(r, 270, 31, 20, 20)) as [Uint8ClampedArray, number, number]));
    expect(found?.data).toBe(payload(n));
    // Nothing dark within 1 mm of the box's edges, but for the frame's own border along its right edge.
    const inside = 289.4; // the frame's 1.25 pt border takes the box's last half millimetre
    const edges = [[270, 31, 1, 20], [270, 31, inside - 270, 1], [270, 50, inside - 270, 1], [inside - 0.8, 31, 0.8, 20]] as const;
    for (const [left, top, width, height] of edges) expect(darkCentre(r, left, top, width, height).n, `${left},${top}`).toBe(0);
  });

  it('prints the comb hints of a blank row lighter than luminance 190', () => {
    const r = page(1);
    const col = printLayout.columnWidth;
    for (const c of [1, 3, 4]) {
      for (const row of [0, 9]) {
        const top = 63.2 + row * rowHeightOf(1) + 0.6 + 7.5 + 0.3;
        const band = { left: 7 + c * col + 1.5, top, width: col - 3, height: 2 };
        const min = minLuminance(r, band.left, band.top, band.width, band.height);
        expect(min, `column ${c} row ${row + 1}`).toBeGreaterThan(190);
        expect(min, 'the hint is printed').toBeLessThan(245);
      }
    }
  });
});
