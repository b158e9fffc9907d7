import { defineProject } from 'vitest/config';
import { unitOptions } from '../../../shared/web/src/testing/unitOptions.ts';

// taxdesk's front-end unit tests. The tax engine and the workbook model are plain
// functions over plain data, so their tests need no DOM.
export default defineProject({
  test: {
    ...unitOptions,
    name: 'taxdesk-web',
    environment: 'node',
    include: ['src/**/*.test.{ts,tsx}'],
    // A ceiling, not a measure: on a machine shared with builds and browsers a
    // table of whole-workbook compilations can take several seconds.
    testTimeout: 30_000,
    hookTimeout: 30_000,
  },
});
