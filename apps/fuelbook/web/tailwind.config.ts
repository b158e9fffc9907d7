import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';
import { SHARED_COLOURS, strongLine } from '../../../shared/web/src/tokens.ts';

// fuelbook's palette under the names its screens use (bg-surface, text-signal-deep,
// border-line-strong, …) over Tailwind's base; the named classes of its style sheet sit
// in the components layer.
export default {
  presets: [tolvarPreset],
  content: programContent(),
  theme: {
    extend: {
      colors: {
        'line-strong': strongLine(0.28),
        'signal-deep': SHARED_COLOURS.signalDeep,
      },
    },
  },
} satisfies Config;
