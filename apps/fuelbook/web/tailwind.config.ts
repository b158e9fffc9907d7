import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

// fuelbook draws its own screens with its own style sheet; Tailwind supplies only the
// classes of the shared components it mounts (no base layer, so its own rules stand).
export default {
  presets: [tolvarPreset],
  content: programContent(),
} satisfies Config;
