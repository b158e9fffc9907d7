import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';
import { SHARED_COLOURS, strongLine } from '../../../shared/web/src/tokens.ts';

// fuelbook's palette under the names its screens use (bg-surface, text-signal-deep,
// border-line-strong, …); the named classes of its style sheet sit in the components
// layer, and its own base rules replace Tailwind's.
export default {
  presets: [tolvarPreset],
  content: programContent(),
  corePlugins: { preflight: false },
  theme: {
    extend: {
      colors: {
        'line-strong': strongLine(0.28),
        'signal-deep': SHARED_COLOURS.signalDeep,
      },
    },
  },
} satisfies Config;
