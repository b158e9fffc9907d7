// Testing Library's waits (waitFor, findBy…) give up after one second by default; on a
// machine shared with the whole suite a render or a save can take longer than that.
// ./tolvar test sets TOLVAR_TEST_SLOW (1 to 4) from the load per core, and the ceiling
// is five seconds times that. A wait still ends as soon as its condition holds.
import { configure } from '@testing-library/react';

const slow = Math.min(4, Math.max(1, Number(process.env.TOLVAR_TEST_SLOW) || 1));

configure({ asyncUtilTimeout: 5_000 * slow });
