// A window test that ends without its clean-up (a failed assertion, an exception)
// still ends its X server, its program and WebKit's helper processes.
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { patience } from '../lib/patience';

// Running, as opposed to gone or ended and waiting to be reaped (a zombie: this
// machine's first process may reap orphans late).
function alive(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
  } catch {
    return false;
  }
}

describe('window runs', () => {
  it('leave no process behind when the test process ends without stopping them', async () => {
    const script = join(__dirname, 'fixtures/abandoned-window.ts');
    // Waited on without blocking this worker: the child takes a while to start a window.
    const child = await new Promise<{ status: number | null; stdout: string }>((resolve) => {
      execFile('npx', ['--no-install', 'vite-node', script], { encoding: 'utf8', timeout: patience(90_000), env: process.env }, (error, stdout) =>
        resolve({ status: error ? (typeof error.code === 'number' ? error.code : null) : 0, stdout }),
      );
    });
    expect(child.status).toBe(1);
    const left = JSON.parse(child.stdout.trim().split('\n').pop()!) as { xvfb: number; group: number[] };
    // The program, at least one WebKit helper, and the X server were running.
    expect(left.group.length).toBeGreaterThanOrEqual(2);
    for (const pid of [left.xvfb, ...left.group]) expect(alive(pid), `process ${pid}`).toBe(false);
  }, patience(120_000));
});
