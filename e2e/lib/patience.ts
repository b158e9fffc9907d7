// How long a test may wait for what it needs. A wait polls for its condition and
// ends as soon as it holds; the ceiling only decides when to give up. On a busy or
// small machine ./tolvar test sets TOLVAR_TEST_SLOW (from the load average per
// core, 1 to 4), and every ceiling grows by that factor.
export const SLOW = Math.min(4, Math.max(1, Number(process.env.TOLVAR_TEST_SLOW) || 1));

export function patience(ms: number): number {
  return Math.round(ms * SLOW);
}
