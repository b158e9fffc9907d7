import { defineConfig } from 'vitest/config';

// Unit tests of every front end and the shared front-end code; browser tests have
// their own configuration under e2e/.
export default defineConfig({
  test: {
    projects: ['shared/web', 'apps/*/web'],
    passWithNoTests: true,
  },
});
