// The test options every front end's unit project shares, and the workers' options the
// whole run sets once (projects cannot set them).
import { fileURLToPath } from 'node:url';

// Each test file gets its own module graph and its own jsdom in a fresh context of a
// worker kept between files, rather than a new process per file: starting a process and
// loading jsdom again cost about a second a file, more than most files' tests.
const pool = 'vmForks' as const;

const here = (file: string) => fileURLToPath(new URL(file, import.meta.url));

export const unitOptions = {
  pool,
  setupFiles: [here('./asyncWaits.ts'), here('./browserGlobals.ts')],
};

// The workers run without Node's require() of ES modules: some packages deep under the
// workbook library name an ES module for that case, which the context loader then reads
// as CommonJS; without it they give their CommonJS file, as on a plain require().
export const unitWorkers = {
  pool,
  poolOptions: { vmForks: { execArgv: ['--no-experimental-require-module'] } },
};
