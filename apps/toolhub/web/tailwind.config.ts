import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

// The shared tokens plus toolhub's own colours.
export default {
  presets: [tolvarPreset],
  content: programContent(),
  theme: {
    extend: {
      colors: {
        'line-strong': 'rgba(15, 27, 45, .32)',
        green: { DEFAULT: '#1ba47e', deep: '#0c7257' },
        blue: { DEFAULT: '#3053e3' },
        amber: { DEFAULT: '#b45309', deep: '#7a4b00' },
      },
    },
  },
} satisfies Config;
