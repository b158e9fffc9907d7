import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import preset from './tailwind-preset.ts';
import { FONT_STACKS, SHARED_COLOURS, strongLine } from './tokens.ts';

const here = dirname(fileURLToPath(import.meta.url));

describe('shared design tokens', () => {
  it('carries the values every palette shares', () => {
    expect(SHARED_COLOURS).toMatchObject({
      paper: '#f4f3ec',
      surface: '#fdfcf8',
      ink: '#0f1b2d',
      muted: '#5d6572',
      line: 'rgba(15, 27, 45, .14)',
      signal: '#25c2b0',
      hover: '#f7f6f0',
      focus: '#2563eb',
    });
    expect(strongLine(0.32)).toBe('rgba(15, 27, 45, .32)');
    expect(FONT_STACKS.sans).toBe('"Source Sans 3", system-ui, sans-serif');
    expect(FONT_STACKS.serif).toBe('"Source Serif 4", Georgia, serif');
    expect(FONT_STACKS.mono).toBe('"IBM Plex Mono", ui-monospace, Consolas, monospace');
  });

  it('writes the same values into tokens.css', () => {
    const css = readFileSync(join(here, 'tokens.css'), 'utf8');
    expect(css).toContain(`--tolvar-paper: ${SHARED_COLOURS.paper};`);
    expect(css).toContain(`--tolvar-ink: ${SHARED_COLOURS.ink};`);
    expect(css).toContain(`--tolvar-line: ${SHARED_COLOURS.line};`);
    expect(css).toContain(`--tolvar-sans: ${FONT_STACKS.sans};`);
    expect(css).toContain(`--tolvar-mono: ${FONT_STACKS.mono};`);
  });

  it('gives Tailwind the shared colour names and font families', () => {
    const extend = preset.theme?.extend as Record<string, Record<string, unknown>>;
    expect(extend.colors).toMatchObject({ paper: '#f4f3ec', ink: '#0f1b2d', line: 'rgba(15, 27, 45, .14)' });
    expect(extend.fontFamily?.serif).toEqual(['"Source Serif 4"', 'Georgia', 'serif']);
  });
});
