import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';
import { unitOptions } from '../../../shared/web/src/testing/unitOptions.ts';

// Unit tables run in jsdom; the project operations (src/project/*.host.test.ts) say
// "@vitest-environment node" and run against a running scrubber-testhost.
export default defineProject({
  plugins: [react()],
  test: {
    ...unitOptions,
    name: 'scrubber-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    testTimeout: 30_000,
  },
});
