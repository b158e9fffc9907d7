import type { Config } from 'tailwindcss';
import tolvarPreset, { programContent } from '../../../shared/web/src/tailwind-preset.ts';

// The shared tokens with leasedesk's own names: a warm paper-to-ink gray scale, the
// signal greens, the brand blues and Outfit as the text face. Dark styles hang on the
// "dark" class of the document element.
export default {
  presets: [tolvarPreset],
  darkMode: 'class',
  content: programContent(),
  theme: {
    extend: {
      colors: {
        gray: {
          50: '#f4f3ec',
          100: '#eceae1',
          200: '#d9d6cc',
          300: '#c5c1b6',
          400: '#8d929b',
          500: '#6b7280',
          600: '#555d6a',
          700: '#3f4857',
          800: '#253247',
          900: '#0f1b2d',
          950: '#09111f',
        },
        paper: '#f4f3ec',
        surface: '#fdfcf8',
        ink: '#0f1b2d',
        muted: '#5d6572',
        line: 'rgba(15, 27, 45, 0.14)',
        signal: { DEFAULT: '#25c2b0', deep: '#1ba47e' },
        brand: {
          50: '#eff6ff',
          100: '#dbeafe',
          200: '#bfdbfe',
          300: '#93c5fd',
          400: '#60a5fa',
          500: '#3b82f6',
          600: '#2563eb',
          700: '#1d4ed8',
          800: '#1e40af',
          900: '#1e3a8a',
        },
        'tolvar-blue': '#03363d',
      },
      fontFamily: {
        sans: ['Outfit', 'system-ui', 'sans-serif'],
        mono: ['ui-monospace', 'SFMono-Regular', 'Menlo', 'Monaco', 'Consolas', 'Liberation Mono', 'Courier New', 'monospace'],
      },
    },
  },
} satisfies Config;
