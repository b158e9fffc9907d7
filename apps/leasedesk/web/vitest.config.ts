import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';
import { unitOptions } from '../../../shared/web/src/testing/unitOptions.ts';

export default defineProject({
  plugins: [react()],
  test: {
    ...unitOptions,
    name: 'leasedesk-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    // A ceiling, not a measure: on a machine shared with builds and browsers a
    // table of whole-workbook compilations can take several seconds.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
