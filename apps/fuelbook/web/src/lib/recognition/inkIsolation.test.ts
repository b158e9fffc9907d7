import { createHash } from 'node:crypto';
import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom';
import { classifyRow, detectReturnedPageMarks, isolateInk, type InkCrop } from './inkIsolation.ts';
import { paintedCrop, type Rgb } from './testing/syntheticPages.ts';

const BLACK: Rgb = [20, 20, 20];
const BLUE: Rgb = [40, 70, 190];
// A printed cell 120 × 40: border, a writing rule across the bottom, comb dividers every 15 pixels.
const printed = (x: number, y: number): Rgb | null =>
  x === 0 || x === 119 || y === 0 || y === 39 || y === 32 || (x % 15 === 0 && y > 2) ? BLACK : null;
const stroke = (x: number, y: number) => x >= 40 && x <= 44 && y >= 8 && y <= 28;

describe('ink isolation', () => {
  it.each([
    // why, field, painter, kind, the mask covers the stroke, the mask leaves the printed lines
    ['blue writing is taken before any black analysis', 'date', (x: number, y: number) => (stroke(x, y) ? BLUE : printed(x, y)), 'blue'],
    ['black writing with the printed rules and border cleared', 'date', (x: number, y: number) => (stroke(x, y) ? BLACK : printed(x, y)), 'black'],
    ['the printed cell alone', 'date', printed, 'none'],
    ['comb dividers are writing outside the ruled fields', 'notes', printed, 'black'],
  ])('%s', async (_why, field, paint, kind) => {
    const crop = await isolateInk(paintedCrop(120, 40, paint), field);
    expect(crop.inkKind).toBe(kind);
    const set = (x: number, y: number) => crop.mask[y * 120 + x] === 1;
    if (kind === 'none') {
      expect([crop.inkCoverage, crop.processed.width, crop.processed.height]).toEqual([0, 1, 1]);
    } else if (field === 'date') {
      expect(set(42, 18)).toBe(true);
      expect([set(90, 32), set(60, 20), set(0, 20), set(100, 0)]).toEqual([false, false, false, false]);
    } else {
      expect(set(60, 20)).toBe(true);
    }
  });

  it('gives the recognizer the ink black on white, cut 3 pixels around it, and hashes those bytes', async () => {
    const crop = await isolateInk(paintedCrop(120, 40, (x, y) => (stroke(x, y) ? BLUE : printed(x, y))), 'litres');
    expect([crop.processed.width, crop.processed.height]).toEqual([5 + 6, 21 + 6]);
    const px = (x: number, y: number) => crop.processed.data[(y * crop.processed.width + x) * 4];
    expect([px(0, 0), px(3, 3), px(7, 23), px(8, 23)]).toEqual([255, 0, 0, 255]);
    expect(crop.processed.data[3]).toBe(255);
    expect(crop.cropHash).toBe(createHash('sha256').update(crop.processed.data).digest('hex'));
    expect(crop.inkCoverage).toBeCloseTo((7 * 23) / (120 * 40), 9);
  });

  it('counts a printed rule across 72 % of a crop without blue ink as no ink', async () => {
    const rule = await isolateInk(paintedCrop(100, 20, (x, y) => (y === 10 && x >= 10 && x < 85 ? BLACK : null)), 'notes');
    const short = await isolateInk(paintedCrop(100, 20, (x, y) => (y === 10 && x >= 10 && x < 75 ? BLACK : null)), 'notes');
    expect([rule.inkKind, short.inkKind]).toEqual(['none', 'black']);
  });
});

const withCoverage = (inkCoverage: number) => ({ inkCoverage }) as InkCrop;
const row = (main: number[], voided: number) =>
  Object.fromEntries([...['date', 'time', 'assetCode', 'litres', 'activityCode'].map((f, i) => [f, withCoverage(main[i] ?? 0)]), ['voided', withCoverage(voided)]]);

describe('row state', () => {
  it.each([
    [[0.02, 0.02, 0.02], 0, 'completed'],
    [[0.02, 0.02, 0.02, 0.05, 0.03], 0.02, 'voided'],
    [[], 0.05, 'blank'],
    [[], 0.2, 'uncertain'],
    [[0.02, 0.02], 0, 'uncertain'],
    [[0.009, 0.009, 0.009, 0.009], 0, 'blank'],
  ])('main %j, void %s → %s', (main, voided, state) => {
    expect(classifyRow(row(main, voided))).toBe(state);
  });
});

describe('returned-page marks', () => {
  const ticks = async (centres: number[]) => {
    const [w, h] = [600, 30];
    const crop = await isolateInk(paintedCrop(w, h, (x, y) => (centres.some((c) => Math.abs(x - c * w) <= 4) && y > 6 && y < 24 ? BLUE : null)), 'pagesReturned');
    return detectReturnedPageMarks(crop);
  };
  it.each([
    [[0.17, 0.223, 0.273], [1, 2, 3]],
    [[0.223], [2]],
    [[0.12, 0.35], []],
  ])('strokes at %j tick %j', async (centres, boxes) => {
    expect(await ticks(centres)).toEqual(boxes);
  });
});

describe('returned-page marks in black on the printed strip', () => {
  // The strip as printed: its label at the left and three 4.5 mm box outlines, in a crop of 8 px per mm.
  const [w, h] = [168 * 8, 8 * 8];
  const outline = (x: number, y: number) =>
    [0.17, 0.223, 0.273].some((c) => {
      const [dx, dy] = [Math.abs(x + 0.5 - c * w), Math.abs(y + 0.5 - h / 2)];
      return Math.max(dx, dy) <= 18 && Math.max(dx, dy) >= 15;
    });
  const label = (x: number, y: number) => x > 20 && x < 150 && y > 10 && y < 50 && x % 9 < 3;
  const cross = (box: number) => (x: number, y: number) => {
    const [dx, dy] = [x + 0.5 - [0.17, 0.223, 0.273][box - 1] * w, y + 0.5 - h / 2];
    return Math.abs(dx) < 12 && Math.abs(Math.abs(dx) - Math.abs(dy)) < 2;
  };
  const strip = (...ticked: number[]) => paintedCrop(w, h, (x, y) => (outline(x, y) || label(x, y) || ticked.some((b) => cross(b)(x, y)) ? BLACK : null));

  it.each([
    [[], 'none', []],
    [[2], 'black', [2]],
    [[1, 3], 'black', [1, 3]],
  ])('ticks %j', async (ticked, kind, boxes) => {
    const crop = await isolateInk(strip(...ticked), 'pagesReturned');
    expect([crop.inkKind, detectReturnedPageMarks(crop)]).toEqual([kind, boxes]);
  });

  // On an unprinted strip, ticks inside the boxes are found exactly as in any other black-ink field.
  it('reads ticks inside the boxes as the plain black-ink analysis does', async () => {
    const random = seededRandom(114);
    for (let i = 0; i < 40; i += 1) {
      const strokes = Array.from({ length: 1 + Math.floor(random() * 3) }, () => ({
        box: Math.floor(random() * 3), dx: random() * 6 - 3, dy: random() * 14 - 7, len: 4 + random() * 4,
      }));
      const crop = paintedCrop(w, h, (x, y) => (strokes.some((s) => {
        const [cx, cy] = [[0.17, 0.223, 0.273][s.box] * w + s.dx, h / 2 + s.dy];
        return Math.abs(x + 0.5 - cx) <= s.len && Math.abs(y + 0.5 - cy) <= 1.5;
      }) ? BLACK : null));
      const [strip, plain] = [await isolateInk(crop, 'pagesReturned'), await isolateInk(crop, 'foremanName')];
      expect({ i, marks: detectReturnedPageMarks(strip) }).toEqual({ i, marks: detectReturnedPageMarks(plain) });
    }
  });
});
