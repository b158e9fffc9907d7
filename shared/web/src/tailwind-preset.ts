// Tailwind CSS 3 preset with the shared design tokens: the colour names
// every program's classes may use and the three font families. A program adds its
// own palette in its own tailwind.config.ts (`theme.extend`) and may override
// `fontFamily.sans` (leasedesk and assetdesk use Outfit).
import type { Config } from 'tailwindcss';
import { FONT_FAMILIES, SHARED_COLOURS } from './tokens.ts';

const preset: Partial<Config> = {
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
