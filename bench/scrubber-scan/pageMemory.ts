// The peak resident memory of the Chromium renderers this process started (the page's
// own process among them), sampled from /proc while a step runs: the renderer keeps
// working on a long scan, so the page itself could not be asked.
import { readdirSync, readFileSync } from 'node:fs';

function read(path: string): string {
  try {
    return readFileSync(path, 'utf8');
  } catch {
    return '';
  }
}

/** Resident bytes of every renderer below this process. */
function renderersResident(): number {
  const parents = new Map<number, number>();
  const renderers: number[] = [];
  for (const name of readdirSync('/proc')) {
    const pid = Number(name);
    if (!Number.isInteger(pid)) continue;
    const stat = read(`/proc/${pid}/stat`);
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    parents.set(pid, Number(fields[1]));
    if (read(`/proc/${pid}/cmdline`).includes('--type=renderer')) renderers.push(pid);
  }
  let bytes = 0;
  for (const pid of renderers) {
    let up = parents.get(pid);
    while (up !== undefined && up > 1 && up !== process.pid) up = parents.get(up);
    if (up !== process.pid) continue;
    const kib = /VmRSS:\s+(\d+) kB/.exec(read(`/proc/${pid}/status`))?.[1];
    bytes += Number(kib ?? 0) * 1024;
  }
  return bytes;
}

/** Runs `step` and answers its result with the highest renderer memory seen meanwhile. */
export async function withPeakMemory<T>(step: () => Promise<T>): Promise<{ result: T; peakBytes: number }> {
  let peakBytes = renderersResident();
  const timer = setInterval(() => (peakBytes = Math.max(peakBytes, renderersResident())), 250);
  try {
    const result = await step();
    return { result, peakBytes: Math.max(peakBytes, renderersResident()) };
  } finally {
    clearInterval(timer);
  }
}

export const gib = (bytes: number) => `${(bytes / 1024 ** 3).toFixed(2)} GiB`;
