// What the window benchmarks share: a part of their page probes, the reading of the
// window's main-loop watch, and the machine's load.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';

// Page-script source for the window probes: timed(work) runs `work` (which makes one call
// and gives its promise) while a main-loop command (get_diesel_data_dir) is sent one
// after another, and gives when it started (ms since the epoch), the page's part until
// `work` returned, the whole call, and the longest answer to the page meanwhile (which
// also waits for the page's own thread).
export const TIMED_WITH_ANSWERS = `
  async function timed(work) {
    let longest = 0;
    let running = true;
    const answers = (async () => {
      while (running) {
        const p = performance.now();
        await window.__TOLVAR__.invoke('get_diesel_data_dir', {});
        longest = Math.max(longest, performance.now() - p);
      }
    })();
    const t = performance.now();
    const pending = work();
    const pageMs = performance.now() - t;
    await pending;
    const ms = performance.now() - t;
    running = false;
    await answers;
    return { from: performance.timeOrigin + t, to: performance.timeOrigin + t + ms, pageMs, ms, longest };
  }
`;

// The window's main-loop watch (TOLVAR_TEST_LOOP_GAPS) writes one line per gap over 30 ms
// between its 10 ms ticks, "<end in ns since the epoch> <length in ms>". This gives the
// longest gap that overlaps [from, to] (milliseconds since the epoch); 0 when none did.
export function longestGap(file: string, from: number, to: number): number {
  if (!existsSync(file)) return 0;
  let longest = 0;
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    const [endNs, ms] = line.split(' ').map(Number);
    if (!endNs || !ms) continue;
    const end = endNs / 1e6;
    if (end >= from && end - ms <= to) longest = Math.max(longest, ms);
  }
  return longest;
}

// The machine's `uptime` line, printed beside every figure (the machine is shared).
export function uptime(): string {
  return execFileSync('uptime', { encoding: 'utf8' }).trim();
}
