import { defineConfig } from 'vitest/config';
import { patience } from './lib/patience';

// The reply-shape check (replies/), run by ./tolvar test once every other suite has
// kept its samples of the native replies.
export default defineConfig({
  test: {
    root: __dirname,
    include: ['replies/**/*.test.ts'],
    testTimeout: patience(120_000),
    hookTimeout: patience(60_000),
  },
});
