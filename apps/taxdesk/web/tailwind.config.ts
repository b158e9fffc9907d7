import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

// taxdesk draws its screens with its own style sheet; Tailwind supplies only the
// classes of the shared components it mounts.
export default {
  presets: [tolvarPreset],
  content: programContent(),
} satisfies Config;
