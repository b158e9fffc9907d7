// toolhub has one screen, the launcher: its heaviest screen is the one it opens on.
import type { Scenario } from './scenario.ts';

export const toolhub: Scenario = {
  program: 'toolhub',
  title: 'Tolvar Tools',
  seed() {},
  steps: `(t) => []`,
};
