import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

// The shared tokens with Outfit as the text face. Dark styles hang on the "dark"
// class of the document element.
export default {
  presets: [tolvarPreset],
  darkMode: 'class',
  content: programContent(),
  theme: {
    extend: {
      fontFamily: {
        sans: ['Outfit', 'Source Sans 3', 'system-ui', 'sans-serif'],
      },
    },
  },
} satisfies Config;
