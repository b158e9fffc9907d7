// Tailwind CSS 3 preset with the shared design tokens: the colour names
// every program's classes may use and the three font families. A program adds its
// own palette in its own tailwind.config.ts (`theme.extend`) and may override
// `fontFamily.sans` (leasedesk and assetdesk use Outfit).
//
// Tailwind keeps only the classes it finds in the content files, and the rules of a
// sheet's `@layer components` too: a shared component whose file is not scanned is
// drawn unstyled. The preset's content is the program's page and every file of the
// shared front end; a program that names its own content must use `programContent`,
// since its list replaces the preset's.
import { fileURLToPath } from 'node:url';
import type { Config } from 'tailwindcss';
import { FONT_FAMILIES, SHARED_COLOURS } from './tokens.ts';

// The shared front end's sources, as an absolute glob where this file is loaded from
// disk (the builds), else relative to a program's web folder (apps/<program>/web).
function sharedWebFolder(): string {
  const here = new URL('./', import.meta.url);
  return here.protocol === 'file:' ? fileURLToPath(here) : '../../../shared/web/src/';
}
export const sharedWebContent = `${sharedWebFolder()}**/*.{ts,tsx}`;

// A program's content list: its page (relative to its web folder, where the build
// runs), the shared front end, and any further globs it names.
export function programContent(...extra: string[]): string[] {
  return ['./index.html', './src/**/*.{ts,tsx}', sharedWebContent, ...extra];
}

const preset: Partial<Config> = {
  content: programContent(),
  theme: {
    extend: {
      colors: {
        paper: SHARED_COLOURS.paper,
        surface: SHARED_COLOURS.surface,
        ink: SHARED_COLOURS.ink,
        muted: SHARED_COLOURS.muted,
        line: SHARED_COLOURS.line,
        signal: SHARED_COLOURS.signal,
        hover: SHARED_COLOURS.hover,
        focus: SHARED_COLOURS.focus,
      },
      fontFamily: {
        sans: [...FONT_FAMILIES.sans],
        serif: [...FONT_FAMILIES.serif],
        mono: [...FONT_FAMILIES.mono],
        outfit: [...FONT_FAMILIES.outfit],
      },
    },
  },
};

export default preset;
