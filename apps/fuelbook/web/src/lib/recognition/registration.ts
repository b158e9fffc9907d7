// The printed page's four corner marks found on a scan, and the transform from the
// ideal page to the scan that they define.
import { luminanceAt, type PixelImage } from './pixelImage.ts';
import { mapCropRect, mmRect, PAGE_HEIGHT_MM, PAGE_WIDTH_MM } from './formGeometry.ts';

export type Corner = 'top_left' | 'top_right' | 'bottom_left' | 'bottom_right';

export interface RegistrationMark {
  corner: Corner;
  x: number;
  y: number;
  quality: number;
}

export interface PageAlignment {
  transformVersion: 'tolvar-v1-registration-projective-v1';
  status: 'projective' | 'affine_fallback' | 'unavailable';
  canonicalToSource: number[];
  registrationMarks: RegistrationMark[];
  quality: number;
  warnings: string[];
}

export const TRANSFORM_VERSION = 'tolvar-v1-registration-projective-v1';
const MARK_INSET_MM = 5.5;
const WINDOW_MM = 8;
const WINDOWS: [Corner, number, number][] = [
  ['top_left', 1.5, 1.5],
  ['top_right', PAGE_WIDTH_MM - 9.5, 1.5],
  ['bottom_left', 1.5, PAGE_HEIGHT_MM - 9.5],
  ['bottom_right', PAGE_WIDTH_MM - 9.5, PAGE_HEIGHT_MM - 9.5],
];

function findMark(page: PixelImage, corner: Corner, leftMm: number, topMm: number, t: number): RegistrationMark | null {
  const win = mapCropRect(mmRect(leftMm, topMm, WINDOW_MM, WINDOW_MM), page.width, page.height);
  if (win.width < t || win.height < t) return null;
  const stride = win.width + 1;
  const sums = new Uint32Array(stride * (win.height + 1));
  for (let y = 0; y < win.height; y += 1) {
    let row = 0;
    for (let x = 0; x < win.width; x += 1) {
      row += luminanceAt(page.data, ((win.top + y) * page.width + win.left + x) * 4) < 110 ? 1 : 0;
      sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
    }
  }
  let [best, bestX, bestY] = [-1, 0, 0];
  for (let y = 0; y + t <= win.height; y += 1) {
    for (let x = 0; x + t <= win.width; x += 1) {
      const count = sums[(y + t) * stride + x + t] - sums[y * stride + x + t] - sums[(y + t) * stride + x] + sums[y * stride + x];
      if (count > best) [best, bestX, bestY] = [count, x, y];
    }
  }
  const quality = best / (t * t);
  if (quality < 0.7) return null;
  return { corner, x: win.left + bestX + t / 2, y: win.top + bestY + t / 2, quality };
}

/** The marks found, in the order top left, top right, bottom left, bottom right. */
export function findRegistrationMarks(page: PixelImage): RegistrationMark[] {
  const t = Math.max(8, Math.round(((5 / PAGE_WIDTH_MM) * page.width + (5 / PAGE_HEIGHT_MM) * page.height) / 2));
  return WINDOWS.map(([corner, left, top]) => findMark(page, corner, left, top, t)).filter((m): m is RegistrationMark => m !== null);
}

/** Gauss-Jordan elimination with partial pivoting; null when the system is not square or is singular. */
export function solveLinear(matrix: number[][], rhs: number[]): number[] | null {
  const n = matrix.length;
  if (rhs.length !== n || matrix.some((row) => row.length !== n)) return null;
  const a = matrix.map((row, i) => [...row, rhs[i]]);
  for (let col = 0; col < n; col += 1) {
    let pivot = col;
    for (let r = col + 1; r < n; r += 1) if (Math.abs(a[r][col]) > Math.abs(a[pivot][col])) pivot = r;
    if (Math.abs(a[pivot][col]) < 1e-10) return null;
    [a[col], a[pivot]] = [a[pivot], a[col]];
    const p = a[col][col];
    for (let k = col; k <= n; k += 1) a[col][k] /= p;
    for (let r = 0; r < n; r += 1) {
      if (r === col) continue;
      const f = a[r][col];
      if (f !== 0) for (let k = col; k <= n; k += 1) a[r][k] -= f * a[col][k];
    }
  }
  return a.map((row) => row[n]);
}

/** The point (x, y) of the ideal page on the scan. */
export function applyAlignment(coefficients: readonly number[], point: { x: number; y: number }): { x: number; y: number } {
  if (coefficients.length !== 8) throw new Error('Alignment transform must contain eight coefficients.');
  const [a0, a1, a2, a3, a4, a5, a6, a7] = coefficients;
  const w = a6 * point.x + a7 * point.y + 1;
  if (!Number.isFinite(w) || Math.abs(w) < 1e-10) throw new Error('Alignment transform maps outside the source page.');
  return { x: (a0 * point.x + a1 * point.y + a2) / w, y: (a3 * point.x + a4 * point.y + a5) / w };
}

const unavailable = (marks: RegistrationMark[], warning: string): PageAlignment => ({
  transformVersion: TRANSFORM_VERSION,
  status: 'unavailable',
  canonicalToSource: [],
  registrationMarks: marks,
  quality: 0,
  warnings: [warning],
});

function solveTransform(pairs: [{ x: number; y: number }, RegistrationMark][]): number[] | null {
  if (pairs.length === 4) {
    const rows: number[][] = [];
    const rhs: number[] = [];
    for (const [{ x, y }, { x: u, y: v }] of pairs) {
      rows.push([x, y, 1, 0, 0, 0, -u * x, -u * y]);
      rhs.push(u);
      rows.push([0, 0, 0, x, y, 1, -v * x, -v * y]);
      rhs.push(v);
    }
    return solveLinear(rows, rhs);
  }
  const uvw = solveLinear(pairs.map(([p]) => [p.x, p.y, 1]), pairs.map(([, m]) => m.x));
  const xyz = solveLinear(pairs.map(([p]) => [p.x, p.y, 1]), pairs.map(([, m]) => m.y));
  return uvw && xyz ? [...uvw, ...xyz, 0, 0] : null;
}

/** How the ideal page lies on the scan, from its corner marks; never raises. */
export function estimatePageAlignment(page: PixelImage): PageAlignment {
  return alignmentFromMarks(findRegistrationMarks(page), page.width, page.height);
}

/** The alignment that marks found on a scan of W × H pixels define. */
export function alignmentFromMarks(marks: RegistrationMark[], W: number, H: number): PageAlignment {
  if (marks.length < 3) {
    return unavailable(marks, `Only ${marks.length} reliable registration mark(s) were found; handwriting recognition was skipped for this page.`);
  }
  const left = (MARK_INSET_MM / PAGE_WIDTH_MM) * W;
  const right = ((PAGE_WIDTH_MM - MARK_INSET_MM) / PAGE_WIDTH_MM) * W;
  const top = (MARK_INSET_MM / PAGE_HEIGHT_MM) * H;
  const bottom = ((PAGE_HEIGHT_MM - MARK_INSET_MM) / PAGE_HEIGHT_MM) * H;
  const ideal: Record<Corner, { x: number; y: number }> = {
    top_left: { x: left, y: top },
    top_right: { x: right, y: top },
    bottom_left: { x: left, y: bottom },
    bottom_right: { x: right, y: bottom },
  };
  const coefficients = solveTransform(marks.map((m) => [ideal[m.corner], m]));
  if (!coefficients) return unavailable(marks, 'Registration marks did not define a stable page transform.');
  const probes = [{ x: 0, y: 0 }, { x: W, y: 0 }, { x: 0, y: H }, { x: W, y: H }, { x: W / 2, y: H / 2 }];
  const safe = probes.every((p) => {
    try {
      const q = applyAlignment(coefficients, p);
      return Number.isFinite(q.x) && Number.isFinite(q.y) && q.x >= -0.12 * W && q.x <= 1.12 * W && q.y >= -0.12 * H && q.y <= 1.12 * H;
    } catch {
      return false;
    }
  });
  if (!safe) return unavailable(marks, 'The registration-mark transform exceeded safe page bounds.');
  const mean = marks.reduce((s, m) => s + m.quality, 0) / marks.length;
  const affine = marks.length === 3;
  return {
    transformVersion: TRANSFORM_VERSION,
    status: affine ? 'affine_fallback' : 'projective',
    canonicalToSource: coefficients,
    registrationMarks: marks,
    quality: Math.max(0, affine ? mean * 0.82 : mean),
    warnings: affine ? ['One registration mark was unavailable; a lower-confidence affine alignment was used.'] : [],
  };
}
