import { defineProject } from 'vitest/config';

// taxdesk's front-end unit tests. The tax engine and the workbook model are plain
// functions over plain data, so their tests need no DOM.
export default defineProject({
  test: {
    name: 'taxdesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
