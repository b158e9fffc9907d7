// Synthetic scans of the printed form for tests: a white page with the four corner
// marks and whatever else a test paints, seen through a small rotation and shift.
import { PAGE_HEIGHT_MM, PAGE_WIDTH_MM } from '../formGeometry.ts';
import type { PixelImage } from '../pixelImage.ts';

export type Rgb = [number, number, number];
/** Paint at a point of the ideal page in millimetres: a colour, or null for paper. */
export type Painter = (xMm: number, yMm: number) => Rgb | null;

export interface ScanOptions {
  dpi?: number;
  rotationDegrees?: number;
  shiftMm?: [number, number];
  /** Corners whose mark is torn off. */
  tornCorners?: ('top_left' | 'top_right' | 'bottom_left' | 'bottom_right')[];
  /** Marks moved from their printed place by this factor about the page centre. */
  markScale?: number;
}

const INK: Rgb = [15, 27, 45];

export function markPainter(torn: ScanOptions['tornCorners'] = [], scale = 1): Painter {
  const centres = {
    top_left: [5.5, 5.5],
    top_right: [PAGE_WIDTH_MM - 5.5, 5.5],
    bottom_left: [5.5, PAGE_HEIGHT_MM - 5.5],
    bottom_right: [PAGE_WIDTH_MM - 5.5, PAGE_HEIGHT_MM - 5.5],
  } as const;
  const placed = Object.entries(centres)
    .filter(([corner]) => !torn.includes(corner as never))
    .map(([, [x, y]]) => [PAGE_WIDTH_MM / 2 + (x - PAGE_WIDTH_MM / 2) * scale, PAGE_HEIGHT_MM / 2 + (y - PAGE_HEIGHT_MM / 2) * scale]);
  return (x, y) => (placed.some(([cx, cy]) => Math.abs(x - cx) <= 2.5 && Math.abs(y - cy) <= 2.5) ? INK : null);
}

/** A scan of the page: every pixel centre mapped back onto the ideal page and painted. */
export function syntheticScan(painters: Painter[], options: ScanOptions = {}): PixelImage {
  const dpi = options.dpi ?? 100;
  const width = Math.ceil((PAGE_WIDTH_MM / 25.4) * dpi);
  const height = Math.ceil((PAGE_HEIGHT_MM / 25.4) * dpi);
  const all = [markPainter(options.tornCorners, options.markScale), ...painters];
  const angle = ((options.rotationDegrees ?? 0) * Math.PI) / 180;
  const [sx, sy] = options.shiftMm ?? [0, 0];
  const [cos, sin] = [Math.cos(angle), Math.sin(angle)];
  const [cx, cy] = [PAGE_WIDTH_MM / 2, PAGE_HEIGHT_MM / 2];
  const data = new Uint8ClampedArray(width * height * 4).fill(255);
  for (let v = 0; v < height; v += 1) {
    for (let u = 0; u < width; u += 1) {
      const [mx, my] = [((u + 0.5) / width) * PAGE_WIDTH_MM - sx - cx, ((v + 0.5) / height) * PAGE_HEIGHT_MM - sy - cy];
      const [x, y] = [cos * mx + sin * my + cx, -sin * mx + cos * my + cy];
      for (const paint of all) {
        const rgb = paint(x, y);
        if (rgb) {
          data.set(rgb, (v * width + u) * 4);
          break;
        }
      }
    }
  }
  return { data, width, height };
}

/** A filled rectangle on the ideal page, in millimetres. */
export const box = (left: number, top: number, width: number, height: number, rgb: Rgb): Painter =>
  (x, y) => (x >= left && x <= left + width && y >= top && y <= top + height ? rgb : null);

/** A crop of the given size painted by a function of the pixel's column and row. */
export function paintedCrop(width: number, height: number, paint: (x: number, y: number) => Rgb | null): PixelImage {
  const data = new Uint8ClampedArray(width * height * 4).fill(255);
  for (let y = 0; y < height; y += 1) for (let x = 0; x < width; x += 1) {
    const rgb = paint(x, y);
    if (rgb) data.set(rgb, (y * width + x) * 4);
  }
  return { data, width, height };
}
