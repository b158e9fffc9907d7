// Which drawing the waiting indicator shows at this start of the program. Each
// start moves one step through the fixed cycle; the position is kept as decimal
// text under a per-program local storage key, and a page that mounts its header
// again keeps the drawing it already picked.

export const loaderVariants = [
  'spinner',
  'dots',
  'bars',
  'dot-matrix',
  'dither',
  'morph',
  'comet',
  'metaballs',
  'newton',
  'helix',
  'ascii',
  'ascii-line',
  'ascii-braille',
  'ascii-blocks',
] as const;

export type LoaderVariant = (typeof loaderVariants)[number];

export interface LoaderStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

// Picks made in this page's life, by storage key.
const picked = new Map<string, string>();

function pagesLocalStorage(): LoaderStorage {
  return window.localStorage;
}

// The stored position as a lenient integer parse reads it ("7x" is 7), or null
// when there is none, it is not a number, or it is negative.
function previousPosition(stored: string | null): number | null {
  if (stored === null) return null;
  const value = parseInt(stored, 10);
  if (!Number.isFinite(value) || value < 0) return null;
  return value;
}

export function pickLoaderVariant(key: string, storage?: LoaderStorage): string {
  const earlier = picked.get(key);
  if (earlier !== undefined) return earlier;
  let position = 0;
  try {
    const store = storage ?? pagesLocalStorage();
    const previous = previousPosition(store.getItem(key));
    position = previous === null ? 0 : (previous + 1) % loaderVariants.length;
    store.setItem(key, String(position));
  } catch {
    position = 0;
  }
  const variant = loaderVariants[position] ?? 'spinner';
  picked.set(key, variant);
  return variant;
}

// Test seam: forget this page's picks, as a reload would.
export function forgetLoaderPicks(): void {
  picked.clear();
}

// Character frames of the text variants.
export const asciiFrames: Readonly<Record<string, readonly string[]>> = {
  ascii: ['⠋', '⠙', '⠹', '⠸', '⠼', '⠴', '⠦', '⠧', '⠇', '⠏'],
  'ascii-line': ['|', '/', '-', '\\'],
  'ascii-braille': ['⣾', '⣽', '⣻', '⢿', '⡿', '⣟', '⣯', '⣷'],
  'ascii-blocks': ['▁', '▂', '▃', '▄', '▅', '▆', '▇', '█', '▇', '▆', '▅', '▄', '▃', '▂'],
};

// Outline of one "morph" shape: 24 points from the top, clockwise, on a 100 x 100
// box around (50, 50), each at 46 times the shape's radius function (capped at 1.05).
export type MorphShape = 'circle' | 'square' | 'triangle' | 'hexagon' | 'diamond';

function polygonRadius(angle: number, sides: number, offset: number): number {
  const sector = (2 * Math.PI) / sides;
  let within = (angle - offset) % sector;
  if (within < 0) within += sector;
  const d = within - Math.PI / sides;
  return Math.cos(Math.PI / sides) / Math.cos(d);
}

function radiusOf(shape: MorphShape, angle: number): number {
  switch (shape) {
    case 'circle':
      return 1;
    case 'square':
      return polygonRadius(angle, 4, Math.PI / 4);
    case 'triangle':
      return polygonRadius(angle, 3, 0);
    case 'hexagon':
      return polygonRadius(angle, 6, 0);
    case 'diamond':
      return polygonRadius(angle, 4, 0);
  }
}

const round2 = (value: number) => Math.round(value * 100) / 100;

export function morphOutline(shape: MorphShape): string {
  const points: string[] = [];
  for (let n = 0; n < 24; n++) {
    const angle = (n / 24) * 2 * Math.PI - Math.PI / 2;
    const rho = Math.min(1.05, radiusOf(shape, angle));
    points.push(`${round2(50 + 46 * rho * Math.cos(angle))},${round2(50 + 46 * rho * Math.sin(angle))}`);
  }
  return points.join(' ');
}
