// A large reply into the page of the real window (Xvfb), the two ways side by side: as
// bytes fetched by token from the window's scheme, and as one Base64 string in the reply
// text decoded by the page's table decoder. The shell fixture answers both with the same
// bytes (pattern_bytes, pattern_base64); four rounds of each, alternated, so both see the
// same load. The page checks every 4093rd byte.
// Usage: xvfb-run -a npx vite-node bench/fuelbook-store/replyBytes.ts [MiB]   (after ./tolvar build; 60 MiB by default)
import { writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { alertReport } from '../../e2e/lib/pageReport';
import { freshDir } from '../../e2e/lib/paths';
import { startWindow } from '../../e2e/lib/window';
import { uptime } from './probeParts';

const mib = Number(process.argv[2] ?? 60);
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const decoder = (
  await bundle({
    stdin: { contents: "export { decodeBase64 } from '@tolvar/web/base64';", resolveDir: root },
    bundle: true, write: false, format: 'iife', globalName: 'replyBench', target: 'es2022',
    alias: { '@tolvar/web': join(root, 'shared/web/src') },
  })
).outputFiles[0]!.text;

const PROBE = `${decoder}
(async () => {
  if (!window.__TOLVAR__) return;
  const invoke = window.__TOLVAR__.invoke;
  const size = ${mib} * 1048576;
  const intact = (bytes) => {
    if (bytes.length !== size) return false;
    for (let i = 0; i < size; i += 4093) if (bytes[i] !== ((i * 31 + Math.floor(i / 256)) & 255)) return false;
    return true;
  };
  const out = [];
  try {
    for (let round = 0; round < 4; round++) {
      for (const way of round % 2 ? ['base64', 'bytes'] : ['bytes', 'base64']) {
        const t0 = performance.now();
        const reply = await invoke(way === 'bytes' ? 'pattern_bytes' : 'pattern_base64', { size });
        const t1 = performance.now();
        const bytes = way === 'bytes' ? reply : replyBench.decodeBase64(reply);
        const t2 = performance.now();
        out.push({ way, callMs: Math.round(t1 - t0), decodeMs: Math.round(t2 - t1), totalMs: Math.round(t2 - t0), intact: intact(bytes) });
      }
    }
    alert('reply-bench ' + JSON.stringify(out));
  } catch (error) {
    alert('reply-bench ' + JSON.stringify({ error: String(error) }));
  }
})();
`;

const dir = freshDir('reply-bytes-bench');
const probe = join(dir, 'probe.js');
writeFileSync(probe, PROBE);
const record = join(dir, 'record.jsonl');
console.log(`uptime at the start: ${uptime()}`);
const run = await startWindow('shell-fixture', { dir, env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' } });
try {
  await run.waitForFile(run.readyFile, 90_000);
  type Read = { way: string; callMs: number; decodeMs: number; totalMs: number; intact: boolean };
  let reads: Read[] | undefined;
  for (const until = Date.now() + 900_000; !reads && Date.now() < until; ) {
    await new Promise((r) => setTimeout(r, 500));
    const report = alertReport<Read[] | { error: string }>(record, 'reply-bench');
    if (report && 'error' in report) throw new Error(report.error);
    reads = report;
  }
  console.log(`uptime at the end: ${uptime()}`);
  if (!reads) throw new Error('the probe did not report');
  if (reads.some((r) => !r.intact)) throw new Error('a reply gave other bytes');
  for (const way of ['bytes', 'base64']) {
    const mine = reads.filter((r) => r.way === way);
    const sorted = (key: keyof Read) => mine.map((r) => r[key] as number).sort((a, b) => a - b);
    const median = (key: keyof Read) => { const s = sorted(key); return (s[1]! + s[2]!) / 2; };
    console.log(`${mib} MiB as ${way === 'bytes' ? 'bytes by token' : 'Base64 in the reply text'}: median ${median('totalMs').toFixed(0)} ms ` +
      `of ${mine.map((r) => r.totalMs).join(', ')} ms (the call ${median('callMs').toFixed(0)} ms, decoding ${median('decodeMs').toFixed(0)} ms)`);
  }
} finally {
  await run.stop();
}
