// vatdesk's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const vatdesk: Scenario = {
  program: 'vatdesk',
  title: 'Tolvar Vatdesk',
  seed() {},
  steps: `(t) => []`,
};
