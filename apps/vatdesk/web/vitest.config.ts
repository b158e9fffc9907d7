import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';
import { unitOptions } from '../../../shared/web/src/testing/unitOptions.ts';

export default defineProject({
  plugins: [react()],
  test: {
    ...unitOptions,
    name: 'vatdesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
    // pdf.js reads and workbook writes take seconds when the whole suite shares the
    // machine; a slow run is not a failure.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
