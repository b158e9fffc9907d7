import type { Config } from 'tailwindcss';
import tolvarPreset from '../../../shared/web/src/tailwind-preset.ts';

export default {
  presets: [tolvarPreset],
  content: ['./index.html', './src/**/*.{ts,tsx}'],
} satisfies Config;
