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

/** One reading of the renderers' resident memory, at a wall-clock time in ms. */
export interface MemorySample {
  at: number;
  bytes: number;
}

/**
 * Runs `step` and answers its result with the highest renderer memory seen meanwhile
 * and every reading taken (four a second), to set beside the page's own stage times.
 */
export async function withPeakMemory<T>(step: () => Promise<T>): Promise<{ result: T; peakBytes: number; samples: MemorySample[] }> {
  const samples: MemorySample[] = [];
  const sample = () => samples.push({ at: Date.now(), bytes: renderersResident() });
  sample();
  const timer = setInterval(sample, 250);
  try {
    const result = await step();
    sample();
    return { result, peakBytes: Math.max(...samples.map((s) => s.bytes)), samples };
  } finally {
    clearInterval(timer);
  }
}

/** The highest reading within each span (a page's stage on the wall clock), largest first. */
export function peaksBySpan(samples: readonly MemorySample[], spans: ReadonlyArray<{ name: string; start: number; end: number }>): Array<[string, number]> {
  const peaks = new Map<string, number>();
  for (const span of spans) {
    // A stage shorter than the sampling step still gets the reading nearest its end.
    let best = 0;
    for (const s of samples) if (s.at >= span.start && s.at <= span.end + 250) best = Math.max(best, s.bytes);
    peaks.set(span.name, Math.max(peaks.get(span.name) ?? 0, best));
  }
  return [...peaks].sort((a, b) => b[1] - a[1]);
}

export const gib = (bytes: number) => `${(bytes / 1024 ** 3).toFixed(2)} GiB`;
