import { describe, expect, it } from 'vitest';
import { cropAligned } from './alignedCrop.ts';
import { formGeometry, mapCropRect, mmRect } from './formGeometry.ts';
import { alignmentFromMarks, applyAlignment, estimatePageAlignment, findRegistrationMarks } from './registration.ts';
import { box, syntheticScan } from './testing/syntheticPages.ts';

const BLUE: [number, number, number] = [30, 60, 200];

describe('form geometry', () => {
  it('puts the fields where the printed grid has them', () => {
    const page1 = formGeometry('V1', 1);
    const date = page1.regions.find((r) => r.key === 'v1.page.1.row.01.date')!;
    expect(date.rect.x * 297).toBeCloseTo(7 + 283 / 12 + 1, 9);
    expect(date.rect.y * 210).toBeCloseTo(64.2, 9);
    expect(page1.regions).toHaveLength(10 * 12);
    expect(page1.regions.slice(0, 12).map((r) => r.field)).toEqual([
      'date', 'time', 'assetCode', 'litres', 'meterReading', 'activityCode', 'fieldBlock', 'operatorCode', 'notes', 'voided', 'voidInitials', 'replacementRowNumber',
    ]);
    const row11 = formGeometry('v1', 2).regions.find((r) => r.key === 'v1.page.2.row.11.date')!;
    const row12 = formGeometry('v1', 2).regions.find((r) => r.key === 'v1.page.2.row.12.date')!;
    expect((row12.rect.y - row11.rect.y) * 210).toBeCloseTo(12.14, 9);
    const voided = page1.regions.find((r) => r.key === 'v1.page.1.row.01.voided')!;
    expect([voided.rect.width * 297, voided.rect.height * 210].map((n) => n.toFixed(6))).toEqual(['5.500000', '5.500000']);
    expect(formGeometry('v1', 3).regions.map((r) => r.key)[0]).toBe('v1.page.3.close.openingPhysicalLitres');
  });

  it.each([
    [() => formGeometry('v2', 1), 'Unsupported weekly-sheet form geometry: v2.'],
    [() => formGeometry('v1', 4), 'Weekly-sheet form v1 has no page 4.'],
    [() => mapCropRect({ x: 0.9, y: 0, width: 0.2, height: 0.1 }, 100, 100), 'Cannot map an invalid PDF crop rectangle.'],
    [() => mapCropRect({ x: 0, y: 0, width: 0.2, height: Number.NaN }, 100, 100), 'Cannot map an invalid PDF crop rectangle.'],
    [() => mapCropRect({ x: 0, y: 0, width: 0.2, height: 0.1 }, 0, 100), 'Cannot map an invalid PDF crop rectangle.'],
  ])('refuses %#', (run, message) => expect(run).toThrow(message));

  it('maps a rectangle to whole pixels, at least one each way', () => {
    expect(mapCropRect({ x: 0.105, y: 0.2, width: 0.1, height: 0.0001 }, 100, 50)).toEqual({ left: 10, top: 10, width: 11, height: 1 });
  });
});

describe('registration', () => {
  it.each([
    ['a straight scan', {}, 'projective', 1],
    ['a scan turned by 1° and shifted', { rotationDegrees: 1, shiftMm: [0.3, 0.2] as [number, number] }, 'projective', 0.7],
    ['one mark torn off', { tornCorners: ['top_right' as const] }, 'affine_fallback', 0.82],
  ])('%s', (_why, options, status, minQuality) => {
    const scan = syntheticScan([], options);
    const alignment = estimatePageAlignment(scan);
    expect(alignment.status).toBe(status);
    expect(alignment.quality).toBeGreaterThanOrEqual(minQuality - 1e-9);
    for (const mark of alignment.registrationMarks) {
      const ideal = {
        x: (mark.corner.endsWith('left') ? 5.5 : 291.5) / 297 * scan.width,
        y: (mark.corner.startsWith('top') ? 5.5 : 204.5) / 210 * scan.height,
      };
      const mapped = applyAlignment(alignment.canonicalToSource, ideal);
      expect(Math.hypot(mapped.x - mark.x, mapped.y - mark.y)).toBeLessThan(0.01);
    }
  });

  it('lowers an affine alignment to 82 % of its marks\' quality and says why', () => {
    const alignment = estimatePageAlignment(syntheticScan([], { tornCorners: ['bottom_left'] }));
    const mean = alignment.registrationMarks.reduce((s, m) => s + m.quality, 0) / 3;
    expect(alignment.registrationMarks.map((m) => m.corner)).toEqual(['top_left', 'top_right', 'bottom_right']);
    expect(alignment.quality).toBeCloseTo(mean * 0.82, 12);
    expect(alignment.warnings).toEqual(['One registration mark was unavailable; a lower-confidence affine alignment was used.']);
    expect(alignment.canonicalToSource.slice(6)).toEqual([0, 0]);
  });

  it.each([
    ['two marks torn off', syntheticScan([], { tornCorners: ['top_left', 'bottom_right'] }), 'Only 2 reliable registration mark(s) were found; handwriting recognition was skipped for this page.'],
    ['grey shading and pencil in the corners', syntheticScan([
      box(0, 0, 12, 12, [160, 160, 160]),
      (x, y) => (x > 285 && y < 12 && Math.round(x * 4) % 3 === 0 ? [60, 60, 60] : null),
    ], { tornCorners: ['top_left', 'top_right'] }), 'Only 2 reliable registration mark(s) were found; handwriting recognition was skipped for this page.'],
  ])('%s: unavailable', (_why, scan, warning) => {
    const alignment = estimatePageAlignment(scan);
    expect([alignment.status, alignment.quality, alignment.canonicalToSource, alignment.warnings]).toEqual(['unavailable', 0, [], [warning]]);
  });

  it('refuses a transform that puts the page beyond 12 % of its size', () => {
    const scan = syntheticScan([]);
    const marks = findRegistrationMarks(scan);
    const stretch = (k: number) => marks.map((m) => ({ ...m, x: scan.width / 2 + (m.x - scan.width / 2) * k, y: scan.height / 2 + (m.y - scan.height / 2) * k }));
    expect(alignmentFromMarks(stretch(1.2), scan.width, scan.height).status).toBe('projective');
    expect(alignmentFromMarks(stretch(1.3), scan.width, scan.height)).toMatchObject({
      status: 'unavailable',
      warnings: ['The registration-mark transform exceeded safe page bounds.'],
    });
    const onePoint = marks.map((m) => ({ ...m, x: 40, y: 40 }));
    expect(alignmentFromMarks(onePoint, scan.width, scan.height).warnings).toEqual(['Registration marks did not define a stable page transform.']);
  });

  it.each([
    [[1, 0, 0, 0, 1, 0, 0], 'Alignment transform must contain eight coefficients.'],
    [[1, 0, 0, 0, 1, 0, -0.01, 0], 'Alignment transform maps outside the source page.'],
  ])('applyAlignment refuses %j', (coefficients, message) => {
    expect(() => applyAlignment(coefficients, { x: 100, y: 0 })).toThrow(message);
  });
});

describe('aligned crops', () => {
  const field = formGeometry('v1', 1).regions.find((r) => r.key === 'v1.page.1.row.10.voidInitials')!;
  const leftMm = field.rect.x * 297;
  const topMm = field.rect.y * 210;
  // A blue block written in the middle of the cell.
  const written = box(leftMm + 8, topMm + 3, 6, 3, BLUE);

  it('shows a turned scan\'s field as if it had been scanned straight', () => {
    const straight = syntheticScan([written], { dpi: 150 });
    const turned = syntheticScan([written], { dpi: 150, rotationDegrees: 0.6, shiftMm: [0.3, 0.2] });
    const a = cropAligned(straight, estimatePageAlignment(straight), field.rect);
    const b = cropAligned(turned, estimatePageAlignment(turned), field.rect);
    const blue = (img: typeof a) => Array.from({ length: img.width * img.height }, (_, p) => (img.data[p * 4 + 2] - img.data[p * 4] > 60 ? 1 : 0));
    const [ba, bb] = [blue(a), blue(b)];
    const overlap = ba.filter((v, i) => v && bb[i]).length / ba.filter(Boolean).length;
    expect(ba.filter(Boolean).length).toBeGreaterThan(100);
    expect(overlap).toBeGreaterThan(0.9);
    // Unaligned, the same cell of the turned scan misses most of the writing.
    const px = mapCropRect(field.rect, turned.width, turned.height);
    let hits = 0;
    for (let j = 0; j < px.height; j += 1) for (let i = 0; i < px.width; i += 1) {
      const o = ((px.top + j) * turned.width + px.left + i) * 4;
      if (ba[j * px.width + i] && turned.data[o + 2] - turned.data[o] > 60) hits += 1;
    }
    expect(hits / ba.filter(Boolean).length).toBeLessThan(0.6);
  });

  it('paints white, alpha included, where the field maps off the scan', () => {
    const dark = { data: new Uint8ClampedArray(200 * 100 * 4).fill(0), width: 200, height: 100 };
    const shifted = { transformVersion: 'tolvar-v1-registration-projective-v1' as const, status: 'projective' as const, canonicalToSource: [1, 0, -150, 0, 1, 0, 0, 0], registrationMarks: [], quality: 1, warnings: [] };
    const crop = cropAligned(dark, shifted, mmRect(0, 0, 297 / 2, 210));
    expect(crop.width).toBe(100);
    expect([...crop.data.slice(0, 4)]).toEqual([255, 255, 255, 255]);
    expect(crop.data.every((v) => v === 255)).toBe(true);
    const inside = cropAligned(dark, { ...shifted, canonicalToSource: [1, 0, 0, 0, 1, 0, 0, 0] }, mmRect(0, 0, 297 / 2, 210));
    expect(inside.data[0]).toBe(0);
  });

  it('refuses a page without safe alignment', () => {
    const scan = syntheticScan([], { dpi: 50, tornCorners: ['top_left', 'top_right'] });
    expect(() => cropAligned(scan, estimatePageAlignment(scan), field.rect)).toThrow('Cannot crop a weekly PDF page without safe alignment.');
  });
});
