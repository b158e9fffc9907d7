// taxdesk's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const taxdesk: Scenario = {
  program: 'taxdesk',
  title: 'Tolvar Taxdesk',
  seed() {},
  steps: `(t) => []`,
};
