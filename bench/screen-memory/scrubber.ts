// scrubber's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const scrubber: Scenario = {
  program: 'scrubber',
  title: 'Tolvar Scrubber',
  seed() {},
  steps: `(t) => []`,
};
