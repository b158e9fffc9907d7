// leasedesk's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const leasedesk: Scenario = {
  program: 'leasedesk',
  title: 'Tolvar Leasedesk',
  seed() {},
  steps: `(t) => []`,
};
