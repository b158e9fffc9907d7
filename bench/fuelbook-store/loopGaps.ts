// Reading what the window's main-loop watch wrote (TOLVAR_TEST_LOOP_GAPS): one line per
// gap over 30 ms between its 10 ms ticks, "<end in ns since the epoch> <length in ms>".
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';

// The longest gap that overlaps [from, to] (milliseconds since the epoch); 0 when none
// was over 30 ms.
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
