// The page's main thread while keys are typed: a CPU profile (JavaScript self time by
// function) and a trace (style, layout, paint and garbage collection), summed over the
// recording and divided by the keystrokes typed.
import type { BrowserContext, Page } from 'playwright-core';

interface ProfileNode {
  id: number;
  callFrame: { functionName: string; url: string; lineNumber: number };
  hitCount?: number;
}
interface CpuProfile {
  nodes: ProfileNode[];
  samples?: number[];
  timeDeltas?: number[];
}
interface TraceEvent {
  name: string;
  ph: string;
  dur?: number;
  pid: number;
  tid: number;
  args?: { data?: { frame?: string } };
}

const RENDERING = new Set(['UpdateLayoutTree', 'Layout', 'PrePaint', 'Paint', 'Layerize', 'Commit', 'HitTest', 'IntersectionObserverController::computeIntersections', 'ParseHTML']);
const GC = new Set(['MinorGC', 'MajorGC', 'V8.GC_SCAVENGER', 'V8.GC_MARK_COMPACTOR', 'BlinkGC.AtomicPhase']);

const table = (entries: [string, number][], keystrokes: number, limit: number) =>
  entries
    .sort((a, b) => b[1] - a[1])
    .slice(0, limit)
    .map(([name, total]) => `  ${(total / keystrokes).toFixed(2).padStart(8)} ms  ${name}`)
    .join('\n');

/** Self time per function, from the profile's samples. */
function selfTimes(profile: CpuProfile): Map<string, number> {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const times = new Map<string, number>();
  const samples = profile.samples ?? [];
  const deltas = profile.timeDeltas ?? [];
  for (let i = 0; i < samples.length; i++) {
    const node = byId.get(samples[i]!);
    if (!node) continue;
    const { functionName, url, lineNumber } = node.callFrame;
    const file = url.split('/').pop() ?? '';
    const name = `${functionName || '(anonymous)'} ${file ? `${file}:${lineNumber + 1}` : ''}`.trim();
    times.set(name, (times.get(name) ?? 0) + (deltas[i + 1] ?? deltas[i] ?? 0) / 1000);
  }
  return times;
}

export async function startMainThreadProfile(context: BrowserContext, page: Page) {
  const cdp = await context.newCDPSession(page);
  const events: TraceEvent[] = [];
  cdp.on('Tracing.dataCollected', (message: { value: TraceEvent[] }) => events.push(...message.value));
  await cdp.send('Profiler.enable');
  await cdp.send('Profiler.setSamplingInterval', { interval: 200 });
  await cdp.send('Profiler.start');
  await cdp.send('Tracing.start', { categories: 'devtools.timeline,disabled-by-default-devtools.timeline,v8,blink.user_timing', transferMode: 'ReportEvents' });
  return {
    async stop(keystrokes: number): Promise<string> {
      const { profile } = (await cdp.send('Profiler.stop')) as { profile: CpuProfile };
      const done = new Promise<void>((resolve) => cdp.once('Tracing.tracingComplete', () => resolve()));
      await cdp.send('Tracing.end');
      await done;
      await cdp.detach();
      // The renderer's main thread: the one that ran the most layout.
      const layoutByThread = new Map<string, number>();
      for (const e of events) if (e.name === 'Layout' || e.name === 'FunctionCall') layoutByThread.set(`${e.pid}:${e.tid}`, (layoutByThread.get(`${e.pid}:${e.tid}`) ?? 0) + (e.dur ?? 0));
      const main = [...layoutByThread.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
      const rendering = new Map<string, number>();
      const gc = new Map<string, number>();
      for (const e of events) {
        if (`${e.pid}:${e.tid}` !== main || e.ph !== 'X' || e.dur === undefined) continue;
        if (RENDERING.has(e.name)) rendering.set(e.name, (rendering.get(e.name) ?? 0) + e.dur / 1000);
        if (GC.has(e.name)) gc.set(e.name, (gc.get(e.name) ?? 0) + e.dur / 1000);
      }
      const js = selfTimes(profile);
      const jsTotal = [...js.entries()].filter(([name]) => !name.startsWith('(idle)') && !name.startsWith('(program)') && !name.startsWith('(garbage collector)')).reduce((sum, [, t]) => sum + t, 0);
      return [
        `JavaScript self time ${(jsTotal / keystrokes).toFixed(1)} ms per keystroke; the heaviest functions:`,
        table([...js.entries()].filter(([name]) => !name.startsWith('(idle)')), keystrokes, 25),
        'rendering per keystroke:',
        table([...rendering.entries()], keystrokes, 12),
        'garbage collection per keystroke:',
        table([...gc.entries()], keystrokes, 6),
      ].join('\n');
    },
  };
}
