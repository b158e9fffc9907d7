import { defineConfig } from 'vitest/config';
import { unitWorkers } from './shared/web/src/testing/unitOptions.ts';

// Unit tests of every front end and the shared front-end code; browser tests have
// their own configuration under e2e/.
export default defineConfig({
  test: {
    projects: ['shared/web', 'apps/*/web'],
    passWithNoTests: true,
    // The workers are shared by every project, so their options are set here as well.
    ...unitWorkers,
  },
});
