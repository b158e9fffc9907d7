import { defineProject } from 'vitest/config';

// taxdesk's front-end unit tests. The tax engine is plain functions over plain data,
// so its tests need no DOM.
export default defineProject({
  test: {
    name: 'taxdesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
