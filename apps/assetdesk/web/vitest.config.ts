import react from '@vitejs/plugin-react';
import { defineProject } from 'vitest/config';

export default defineProject({
  plugins: [react()],
  test: {
    // Testing Library's waits grow with the machine's slowness.
    setupFiles: ['../../../shared/web/src/testing/asyncWaits.ts'],
    name: 'assetdesk-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    // Workbook writes and long registers drawn in jsdom take seconds when the whole
    // suite shares the machine; a slow run is not a failure.
    testTimeout: 30_000,
  },
});
