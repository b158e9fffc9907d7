import { defineConfig } from 'vitest/config';
import { patience } from './lib/patience';

// Browser tests (playwright-core + Debian's Chromium against each program's test
// host) and real-window tests under Xvfb. Files run in parallel, tests inside a
// file one after another.
export default defineConfig({
  test: {
    root: __dirname,
    include: ['**/*.test.{ts,mjs}'],
    // The reply-shape check reads what every other suite's replies were: it runs
    // after them, on its own configuration (vitest.replies.config.ts).
    exclude: ['**/node_modules/**', 'replies/**'],
    testTimeout: patience(60_000),
    hookTimeout: patience(60_000),
    // TOLVAR_LOOP_WATCH=<file>: note every test that blocks its worker (lib/loopWatch.ts).
    setupFiles: process.env.TOLVAR_LOOP_WATCH ? ['lib/loopWatch.ts'] : [],
  },
});
