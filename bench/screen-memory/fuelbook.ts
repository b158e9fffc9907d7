// fuelbook's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const fuelbook: Scenario = {
  program: 'fuelbook',
  title: 'Tolvar Fuelbook',
  seed() {},
  steps: `(t) => []`,
};
