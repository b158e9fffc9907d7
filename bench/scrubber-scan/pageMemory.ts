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

/** Resident bytes of every renderer below this process, and their proportional share (shared pages divided among their users). */
function renderersResident(): { resident: number; proportional: number } {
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
  let resident = 0;
  let proportional = 0;
  for (const pid of renderers) {
    let up = parents.get(pid);
    while (up !== undefined && up > 1 && up !== process.pid) up = parents.get(up);
    if (up !== process.pid) continue;
    const kib = /VmRSS:\s+(\d+) kB/.exec(read(`/proc/${pid}/status`))?.[1];
    resident += Number(kib ?? 0) * 1024;
    proportional += Number(/^Pss:\s+(\d+) kB/m.exec(read(`/proc/${pid}/smaps_rollup`))?.[1] ?? 0) * 1024;
  }
  return { resident, proportional };
}

/** One reading of the renderers' resident memory, at a wall-clock time in ms. */
export interface MemorySample {
  at: number;
  bytes: number;
}

/**
 * Runs `step` and answers its result with the highest renderer memory seen meanwhile
 * and every reading taken (four a second), resident and proportional, to set beside
 * the page's own stage times.
 */
export async function withPeakMemory<T>(
  step: () => Promise<T>,
): Promise<{ result: T; peakBytes: number; samples: MemorySample[]; proportional: MemorySample[] }> {
  const samples: MemorySample[] = [];
  const proportional: MemorySample[] = [];
  const sample = () => {
    const at = Date.now();
    const reading = renderersResident();
    samples.push({ at, bytes: reading.resident });
    proportional.push({ at, bytes: reading.proportional });
  };
  sample();
  const timer = setInterval(sample, 250);
  try {
    const result = await step();
    sample();
    return { result, peakBytes: Math.max(...samples.map((s) => s.bytes)), samples, proportional };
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

/**
 * Where the highest reading fell: the stage it was taken in, or the stages it fell
 * between (work the page does not measure, such as the text exports or drawing the
 * Summary), with its time from the first reading.
 */
export function peakPlace(samples: readonly MemorySample[], spans: ReadonlyArray<{ name: string; start: number; end: number }>): string {
  if (samples.length === 0) return 'no readings';
  const peak = samples.reduce((best, s) => (s.bytes > best.bytes ? s : best));
  const at = `${((peak.at - samples[0]!.at) / 1000).toFixed(1)} s`;
  const within = spans.filter((span) => peak.at >= span.start && peak.at <= span.end + 250).map((span) => span.name);
  if (within.length > 0) return `${gib(peak.bytes)} at ${at}, during ${[...new Set(within)].join(' / ')}`;
  const before = spans.filter((span) => span.end < peak.at).at(-1)?.name ?? 'the start';
  const after = spans.find((span) => span.start > peak.at)?.name ?? 'the Summary';
  return `${gib(peak.bytes)} at ${at}, between ${before} and ${after}`;
}

/**
 * Samples the page's JavaScript heap (size in use and size taken from the system)
 * through the DevTools protocol while `step` runs: the part of the renderer's memory
 * that is the heap, set beside the resident figure. Readings go into `used` and `total`
 * as MemorySamples.
 */
export async function withHeapSamples<T>(
  session: { send(method: 'Runtime.getHeapUsage'): Promise<{ usedSize: number; totalSize: number }> },
  step: () => Promise<T>,
): Promise<{ result: T; used: MemorySample[]; total: MemorySample[] }> {
  const used: MemorySample[] = [];
  const total: MemorySample[] = [];
  let pending = false;
  const sample = () => {
    if (pending) return;
    pending = true;
    session.send('Runtime.getHeapUsage').then(
      (heap) => {
        used.push({ at: Date.now(), bytes: heap.usedSize });
        total.push({ at: Date.now(), bytes: heap.totalSize });
        pending = false;
      },
      () => (pending = false),
    );
  };
  const timer = setInterval(sample, 250);
  try {
    return { result: await step(), used, total };
  } finally {
    clearInterval(timer);
  }
}

export const gib = (bytes: number) => `${(bytes / 1024 ** 3).toFixed(2)} GiB`;
