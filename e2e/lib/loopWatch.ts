// A diagnostic for the suite's own health: when TOLVAR_LOOP_WATCH names a file, every
// test file's worker notes each stretch in which its event loop was blocked for longer
// than a second (a synchronous child process, a long computation, a huge synchronous
// read), with the test that was running. A worker blocked for a minute misses its
// runner's replies and Vitest ends the whole run with an RPC timeout.
import { appendFileSync } from 'node:fs';
import { relative } from 'node:path';
import { afterAll, beforeEach, expect } from 'vitest';

const log = process.env.TOLVAR_LOOP_WATCH;

if (log) {
  const tick = 200;
  let expected = Date.now() + tick;
  let current = '(between tests)';
  const file = () => relative(process.cwd(), expect.getState().testPath ?? '?');
  const timer = setInterval(() => {
    const now = Date.now();
    const blocked = now - expected;
    if (blocked > 1_000) appendFileSync(log, `${(blocked / 1000).toFixed(1)}s\t${file()}\t${current}\n`);
    expected = now + tick;
  }, tick);
  timer.unref();
  beforeEach((context) => {
    current = context.task.name;
    return () => {
      current = '(between tests)';
    };
  });
  afterAll(() => clearInterval(timer));
}
