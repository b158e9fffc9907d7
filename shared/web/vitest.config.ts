import { defineProject } from 'vitest/config';

export default defineProject({
  test: {
    name: 'shared-web',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
