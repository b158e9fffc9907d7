// assetdesk's walk to its heaviest ordinary screens (to be written).
import type { Scenario } from './scenario.ts';

export const assetdesk: Scenario = {
  program: 'assetdesk',
  title: 'Tolvar Assetdesk',
  seed() {},
  steps: `(t) => []`,
};
