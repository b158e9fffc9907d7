import { defineConfig } from 'vitest/config';

// The reply-shape check (replies/), run by ./tolvar test once every other suite has
// kept its samples of the native replies.
export default defineConfig({
  test: {
    root: __dirname,
    include: ['replies/**/*.test.ts'],
    testTimeout: 120_000,
    hookTimeout: 60_000,
  },
});
