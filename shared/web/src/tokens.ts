// The values that every program's palette shares. Each program names
// them with its own custom properties (toolhub: --paper, --surface, --ink, ...) and
// adds its own colours in its own style sheet; tokens.css carries these values as
// --tolvar-* properties so that a palette can refer to one source.

export const SHARED_COLOURS = {
  paper: '#f4f3ec',
  surface: '#fdfcf8',
  ink: '#0f1b2d',
  muted: '#5d6572',
  line: 'rgba(15, 27, 45, .14)',
  signal: '#25c2b0',
  signalDeep: '#0c7257',
  hover: '#f7f6f0',
  focus: '#2563eb',
} as const;

/** Alphas of the strong rule: the programs use one of these three. */
export const STRONG_LINE_ALPHAS = [0.24, 0.28, 0.32] as const;

export function strongLine(alpha: (typeof STRONG_LINE_ALPHAS)[number]): string {
  return `rgba(15, 27, 45, ${String(alpha).replace(/^0/, '')})`;
}

export const FONT_STACKS = {
  sans: '"Source Sans 3", system-ui, sans-serif',
  serif: '"Source Serif 4", Georgia, serif',
  mono: '"IBM Plex Mono", ui-monospace, Consolas, monospace',
  outfit: 'Outfit, system-ui, sans-serif',
} as const;

/** The font stacks as Tailwind wants them: one entry per family. */
export const FONT_FAMILIES = {
  sans: ['"Source Sans 3"', 'system-ui', 'sans-serif'],
  serif: ['"Source Serif 4"', 'Georgia', 'serif'],
  mono: ['"IBM Plex Mono"', 'ui-monospace', 'Consolas', 'monospace'],
  outfit: ['Outfit', 'system-ui', 'sans-serif'],
} as const;
