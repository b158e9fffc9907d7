// The page's QR payloads: the web view's barcode detector on the whole page where it
// has one, else jsQR on the printed QR box and a wider fallback region, with
// thresholded and rebuilt-grid retries for faint or smudged codes.
import jsQR from 'jsqr';
import { luminanceAt, type PixelImage } from './pixelImage.ts';

export interface QrDetector {
  detect(source: CanvasImageSource): Promise<{ rawValue?: string; format?: string }[]>;
}

const REGIONS = [
  { x: 270 / 297, y: 31 / 210, width: 20 / 297, height: 20 / 210 },
  { x: 0.78, y: 0.67, width: 0.2, height: 0.25 },
];
const VERSION_SIDES = [45, 49, 41, 53, 57, 61, 65, 37, 69, 33, 73, 29, 77, 25, 81, 21];

/** The web view's QR detector, or null where it has none or it cannot read QR codes. */
export async function createQrDetector(): Promise<QrDetector | null> {
  try {
    const Detector = (globalThis as { BarcodeDetector?: { new (o: { formats: string[] }): QrDetector; getSupportedFormats?: () => Promise<string[]> } }).BarcodeDetector;
    if (!Detector) return null;
    const formats = (await Detector.getSupportedFormats?.()) ?? [];
    return formats.includes('qr_code') ? new Detector({ formats: ['qr_code'] }) : null;
  } catch {
    return null;
  }
}

function decode(image: PixelImage): string | null {
  try {
    const text = jsQR(image.data, image.width, image.height, { inversionAttempts: 'attemptBoth' })?.data.trim();
    return text ? text : null;
  } catch {
    return null;
  }
}

function thresholded(image: PixelImage, threshold: number): PixelImage {
  const { width: w, height: h, data } = image;
  const out = new Uint8ClampedArray(data.length);
  const dark = (x: number, y: number) => y >= 0 && y < h && luminanceAt(data, (y * w + x) * 4) < threshold;
  for (let y = 0; y < h; y += 1) for (let x = 0; x < w; x += 1) {
    const v = dark(x, y) || dark(x, y - 1) || dark(x, y + 1) ? 0 : 255;
    out.set([v, v, v, 255], (y * w + x) * 4);
  }
  return { data: out, width: w, height: h };
}

/** The code redrawn cleanly from its module grid, assuming the printed box's layout. */
function rebuilt(image: PixelImage, side: number): PixelImage {
  const { width: W, height: H, data } = image;
  const n = Math.min(W, H);
  const [x0, y0, a] = [(W * 18) / 158, (H * 20.5) / 158, (n * 125.75) / 158];
  const u = a / (side + 2);
  const size = (side + 8) * 3;
  const out = new Uint8ClampedArray(size * size * 4).fill(255);
  const clamp = (v: number, max: number) => Math.min(max - 1, Math.max(0, Math.round(v)));
  for (let r = 0; r < side; r += 1) for (let c = 0; c < side; c += 1) {
    let darkSamples = 0;
    for (let sy = -1; sy <= 1; sy += 1) for (let sx = -1; sx <= 1; sx += 1) {
      const px = clamp(x0 + (c + 1.5) * u + sx * 0.24 * u, W);
      const py = clamp(y0 + (r + 1.5) * u + sy * 0.24 * u, H);
      if (luminanceAt(data, (py * W + px) * 4) < 140) darkSamples += 1;
    }
    if (darkSamples < 3) continue;
    for (let dy = 0; dy < 3; dy += 1) for (let dx = 0; dx < 3; dx += 1) {
      out.fill(0, (((r + 4) * 3 + dy) * size + (c + 4) * 3 + dx) * 4, (((r + 4) * 3 + dy) * size + (c + 4) * 3 + dx) * 4 + 3);
    }
  }
  return { data: out, width: size, height: size };
}

function decodeRegion(region: PixelImage): string | null {
  return (
    decode(region) ??
    [140, 110, 170].map((t) => decode(thresholded(region, t))).find((t) => t !== null) ??
    VERSION_SIDES.map((side) => decode(rebuilt(region, side))).find((t) => t !== null) ??
    null
  );
}

function cut(page: PixelImage, region: (typeof REGIONS)[number]): PixelImage | null {
  const left = Math.floor(page.width * region.x);
  const top = Math.floor(page.height * region.y);
  const width = Math.min(page.width - left, Math.ceil(page.width * region.width));
  const height = Math.min(page.height - top, Math.ceil(page.height * region.height));
  if (width < 1 || height < 1) return null;
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y += 1) {
    const from = ((top + y) * page.width + left) * 4;
    data.set(page.data.subarray(from, from + width * 4), y * width * 4);
  }
  return { data, width, height };
}

/** The distinct QR payloads of a rendered page, in the order found; failures give none. */
export async function readPageQrPayloads(detector: QrDetector | null, canvas: CanvasImageSource | null, page: PixelImage): Promise<string[]> {
  const found: string[] = [];
  if (detector && canvas) {
    try {
      for (const result of await detector.detect(canvas)) {
        const text = result.rawValue?.trim();
        if (text && (result.format === undefined || result.format === 'qr_code')) found.push(text);
      }
    } catch {
      // The detector is a help, never a failure: jsQR reads the page below.
    }
  }
  if (found.length === 0) {
    for (const region of REGIONS) {
      const image = cut(page, region);
      const text = image ? decodeRegion(image) : null;
      if (text) {
        found.push(text);
        break;
      }
    }
  }
  return [...new Set(found)];
}
