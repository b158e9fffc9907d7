// Named stages of long work, measured on the page's own clock: each run of a stage
// leaves a performance measure "scrubber:<stage>" that a profiler or benchmark reads
// with performance.getEntriesByName. A stage's result or failure passes through as it is;
// where the page's clock keeps no measures (jsdom), the stage only runs.

const PREFIX = 'scrubber:';

export function timed<T>(stage: string, run: () => T): T {
  const started = performance.now();
  const end = () => {
    if (typeof performance.measure === 'function') performance.measure(PREFIX + stage, { start: started, end: performance.now() });
  };
  const result = run();
  if (result instanceof Promise) return result.finally(end) as T;
  end();
  return result;
}
