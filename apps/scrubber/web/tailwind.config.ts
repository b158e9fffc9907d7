import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

export default {
  presets: [tolvarPreset],
  content: programContent(),
} satisfies Config;
