import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';
import { unitOptions } from '../../../shared/web/src/testing/unitOptions.ts';

export default defineProject({
  plugins: [react()],
  test: {
    ...unitOptions,
    name: 'assetdesk-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    // Workbook writes and long registers drawn in jsdom take seconds when the whole
    // suite shares the machine; a slow run is not a failure.
    testTimeout: 30_000,
  },
});
