import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    // Testing Library's waits grow with the machine's slowness.
    setupFiles: ['src/testing/asyncWaits.ts'],
    name: 'shared-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    // A ceiling, not a measure: on a machine shared with builds and browsers a
    // table of whole-workbook compilations can take several seconds.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
