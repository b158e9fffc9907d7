// The work the recognition worker does, apart from its messages: the model and its
// character list loaded and checked, a crop turned into the model's input, and the
// output read back as text by greedy CTC decoding.
import type { CharClass } from './fieldParsers.ts';
import { sha256Hex } from '../sha256Hex.ts';

export interface ModelSource {
  modelUrl: string;
  characterListUrl: string;
  sha256: string;
  characterCount: number;
}

export const MODEL_WIDTH = 320;
export const MODEL_HEIGHT = 48;
const MAX_CROP_PIXELS = 2_000_000;
const MAX_TEXT = 128;

export const WORKER_MESSAGES = {
  resources: 'The bundled local handwriting model resources could not be loaded.',
  integrity: 'The bundled handwriting model failed its integrity check.',
  characters: 'The bundled handwriting character map is invalid.',
  dimensions: 'A handwriting crop has invalid dimensions.',
  noOutput: 'The handwriting model returned no output.',
  badTensor: 'The handwriting model returned an invalid tensor.',
  excessive: 'The handwriting model returned excessive text.',
  cancelled: 'Recognition was cancelled.',
} as const;


/** The model's bytes and its character list, fetched together and checked before any session exists. */
export async function fetchCheckedModel(source: ModelSource): Promise<{ model: ArrayBuffer; characters: string[] }> {
  let model: ArrayBuffer;
  let list: unknown;
  try {
    const [m, c] = await Promise.all([fetch(source.modelUrl, { cache: 'force-cache' }), fetch(source.characterListUrl, { cache: 'force-cache' })]);
    if (!m.ok || !c.ok) throw new Error('not found');
    [model, list] = await Promise.all([m.arrayBuffer(), c.json()]);
  } catch {
    throw new Error(WORKER_MESSAGES.resources);
  }
  if ((await sha256Hex(model, WORKER_MESSAGES.integrity)) !== source.sha256) throw new Error(WORKER_MESSAGES.integrity);
  if (!Array.isArray(list) || list.length !== source.characterCount || !list.every((c) => typeof c === 'string' && c.length <= 4)) {
    throw new Error(WORKER_MESSAGES.characters);
  }
  return { model, characters: list as string[] };
}

/** The grey crop as the model's [1, 3, 48, 320] input: scaled to height 48, at most 320 wide, zero padded. */
export function cropTensor(width: number, height: number, rgba: Uint8Array | Uint8ClampedArray): { data: Float32Array; targetWidth: number } {
  if (!Number.isInteger(width) || !Number.isInteger(height) || width < 1 || height < 1 || width * height > MAX_CROP_PIXELS || rgba.length !== width * height * 4) {
    throw new Error(WORKER_MESSAGES.dimensions);
  }
  const w = Math.max(1, Math.min(MODEL_WIDTH, Math.ceil((MODEL_HEIGHT * width) / height)));
  const data = new Float32Array(3 * MODEL_HEIGHT * MODEL_WIDTH);
  const red = (x: number, y: number) => (x < 0 || y < 0 || x >= width || y >= height ? 255 : rgba[(y * width + x) * 4]);
  for (let row = 0; row < MODEL_HEIGHT; row += 1) {
    const sy = ((row + 0.5) * height) / MODEL_HEIGHT - 0.5;
    const y0 = Math.min(height - 1, Math.max(0, Math.floor(sy)));
    const y1 = Math.min(height - 1, y0 + 1);
    const fy = Math.min(1, Math.max(0, sy - y0));
    for (let col = 0; col < w; col += 1) {
      const sx = ((col + 0.5) * width) / w - 0.5;
      const x0 = Math.min(width - 1, Math.max(0, Math.floor(sx)));
      const x1 = Math.min(width - 1, x0 + 1);
      const fx = Math.min(1, Math.max(0, sx - x0));
      const v = (red(x0, y0) * (1 - fx) + red(x1, y0) * fx) * (1 - fy) + (red(x0, y1) * (1 - fx) + red(x1, y1) * fx) * fy;
      const value = v / 127.5 - 1;
      for (let c = 0; c < 3; c += 1) data[c * MODEL_HEIGHT * MODEL_WIDTH + row * MODEL_WIDTH + col] = value;
    }
  }
  return { data, targetWidth: w };
}

const ALLOWED: Record<CharClass, (c: string) => boolean> = {
  numeric: (c) => /^[0-9.,\-/: ]$/.test(c),
  code: (c) => /^[A-Za-z0-9\-/ ]$/.test(c),
  text: (c) => /^[\x20-\x7e\u00c0-\u00ff]$/.test(c),
};

/** Which classes a character class allows: the blank (class 0) always. */
export function allowedClasses(characters: readonly string[], charClass: CharClass | undefined): Uint8Array | null {
  if (!charClass) return null;
  const mask = new Uint8Array(characters.length + 1);
  mask[0] = 1;
  characters.forEach((c, i) => {
    if (ALLOWED[charClass](c)) mask[i + 1] = 1;
  });
  return mask;
}

export interface OutputTensor {
  dims: readonly number[];
  type: string;
  data: unknown;
}

/** Greedy CTC: the best allowed class per step, repeats and blanks folded away. */
export function decodeCtc(output: OutputTensor | undefined, characters: readonly string[], allowed: Uint8Array | null): { rawText: string; modelConfidence: number } {
  if (!output) throw new Error(WORKER_MESSAGES.noOutput);
  const classes = characters.length + 1;
  if (output.dims.length !== 3 || output.dims[0] !== 1 || output.dims[2] !== classes || output.type !== 'float32' || !(output.data instanceof Float32Array)) {
    throw new Error(WORKER_MESSAGES.badTensor);
  }
  const scores = output.data;
  let text = '';
  let count = 0;
  const kept: number[] = [];
  let previous = -1;
  for (let t = 0; t < output.dims[1]; t += 1) {
    const base = t * classes;
    let best = -1;
    for (let k = 0; k < classes; k += 1) {
      if (allowed && !allowed[k]) continue;
      if (best < 0 || scores[base + k] > scores[base + best]) best = k;
    }
    const score = scores[base + best];
    let probability = score;
    if (!(score >= 0 && score <= 1)) {
      let sum = 0;
      for (let k = 0; k < classes; k += 1) sum += Math.exp(scores[base + k] - score);
      probability = 1 / sum;
    }
    if (best !== 0 && best !== previous) {
      count += 1;
      if (count > MAX_TEXT) throw new Error(WORKER_MESSAGES.excessive);
      text += characters[best - 1];
      kept.push(probability);
    }
    previous = best;
  }
  const mean = kept.length === 0 ? 0 : kept.reduce((s, p) => s + p, 0) / kept.length;
  // eslint-disable-next-line no-control-regex
  return { rawText: text.replace(/[\u0000-\u001f\u007f]/g, '').trim(), modelConfidence: Number.isFinite(mean) ? Math.min(1, Math.max(0, mean)) : 0 };
}
