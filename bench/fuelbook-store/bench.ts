// fuelbook's store and byte transfers in the real window (Xvfb), measured from a probe
// script inside the page:
// - save_diesel_document of 1, 10 and 25 MB documents, three times each: the save's time,
//   the page's part until the call returns its promise, the longest round trip of
//   get_diesel_data_dir (a main-loop command, sent one after another during the save; it
//   also waits for the page's own thread, so it cannot be shorter than the page's
//   serialisation), and the longest stall of the window's main loop itself during the
//   save (TOLVAR_TEST_LOOP_GAPS);
// - page to native: export_diesel_json_backup of 25, 60 and 100 MiB (Base64 encoding in
//   the page, the call, the strict decoding natively; the dialog is cancelled);
// - native to page: read_returned_weekly_sheet_pdf of a 25 MiB PDF (the import limit),
//   and the store's read of retained company files of 25, 60 and 100 MiB
//   (read_diesel_retention_file, three times each: the call, which gives the bytes the
//   page's bridge fetched from the window's scheme, and the store's reading of them; the
//   100 MiB file is over the 60 MiB retained-file limit and is refused).
// The company and its retained files are laid out before the window starts (a test host
// makes the data folder's first start).
// Budget: a 10 MB save under 1 s with no stall over 100 ms; a 60 MiB read into the page
// under 3 s.
// Usage: npx vite-node bench/fuelbook-store/bench.ts [saves,exports,reads]   (after ./tolvar build;
// the parts to run, all by default)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build as bundle } from 'esbuild';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost } from '../../e2e/lib/testhost';
import { startWindow } from '../../e2e/lib/window';
import { longestGap, TIMED_WITH_ANSWERS, uptime } from './probeParts';
import { plantRetainedFiles, RETAINED_MIB, retainedPath } from './retainedFiles.mjs';

const parts = new Set((process.argv[2] ?? 'saves,exports,reads').split(','));
const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '../..');
const pageScript = (
  await bundle({
    entryPoints: [join(here, 'retainedRead.ts')], bundle: true, write: false, format: 'iife', globalName: 'fuelbookStoreBench',
    target: 'es2022', alias: { '@tolvar/web': join(root, 'shared/web/src') },
  })
).outputFiles[0]!.text;

const PROBE = (pdfPath: string) => `${pageScript}
${TIMED_WITH_ANSWERS}
(async () => {
  const invoke = (name, args) => window.__TOLVAR__.invoke(name, args);
  const out = { saves: [], toNative: [], fromNative: [], retained: [] };
  const parts = ${JSON.stringify([...parts])};
  const loaded = await invoke('load_diesel_workspace', {});
  const id = loaded.workspace.activeEntityId;
  const revision = loaded.workspace.revision;
  function documentOf(megabytes) {
    const issues = [];
    let size = 0;
    for (let i = 0; size < megabytes * 1e6; i++) {
      const row = { id: 'mv-' + i, date: '2026-03-' + String(1 + (i % 28)).padStart(2, '0'), litresMl: 1000 + i,
        memo: 'Sheet ACME-T01-2026-W10 row ' + i, assetCode: 'TR' + (i % 40), operatorCode: 'OP' + (i % 9) };
      issues.push(row);
      size += JSON.stringify(row).length + 1;
    }
    return { schemaVersion: 5, business: { name: 'Bench Farming' }, movements: issues };
  }
  for (const megabytes of parts.includes('saves') ? [1, 10, 25] : []) {
    const document = documentOf(megabytes);
    for (let round = 0; round < 3; round++) {
      const save = await timed(() => invoke('save_diesel_document',
        { entityId: id, expectedWorkspaceRevision: revision, allowUnregisteredEntity: false, document }));
      out.saves.push({ megabytes, ms: Math.round(save.ms), pageMs: Math.round(save.pageMs), longestStallMs: Math.round(save.longest), from: save.from, to: save.to });
    }
  }
  const { bytesToBase64: encode, decodeBase64: decode } = fuelbookStoreBench;
  for (const mib of parts.includes('exports') ? [25, 60, 100] : []) {
    const bytes = new Uint8Array(mib * 1048576);
    for (let i = 0; i < bytes.length; i += 4096) bytes[i] = i & 255;
    const t0 = performance.now();
    const text = encode(bytes);
    const t1 = performance.now();
    await invoke('export_diesel_json_backup', { bytesBase64: text, suggestedName: 'bench' });
    out.toNative.push({ mib, encodeMs: Math.round(t1 - t0), totalMs: Math.round(performance.now() - t0) });
  }
  if (parts.includes('reads')) {
    const t0 = performance.now();
    const reply = await invoke('read_returned_weekly_sheet_pdf', { sourcePath: ${JSON.stringify(pdfPath)} });
    const t1 = performance.now();
    const bytes = reply instanceof Uint8Array ? reply : decode(reply);
    out.fromNative.push({ mib: bytes.length / 1048576, callMs: Math.round(t1 - t0), totalMs: Math.round(performance.now() - t0) });
    const paths = ${JSON.stringify(RETAINED_MIB.map((mib) => [mib, retainedPath(mib)]))};
    for (const [mib, path] of paths) {
      for (let round = 0; round < 3; round++) {
        const read = await fuelbookStoreBench.readRetained(id, path);
        out.retained.push({ mib, ...read });
        if (read.refusal) break;
      }
    }
  }
  alert(JSON.stringify(out));
})().catch((error) => alert(JSON.stringify({ error: String(error) })));
`;

const dir = freshDir('fuelbook-bench');
const pdf = join(dir, 'scan.pdf');
const pdfBytes = Buffer.alloc(26_214_400, 0x20);
pdfBytes.write('%PDF-1.7\n', 0, 'latin1');
writeFileSync(pdf, pdfBytes);
// The data folder's first start (one client company), then its retained files.
const dataDir = join(dir, 'data', 'com.tolvar.fuelbook');
mkdirSync(dataDir, { recursive: true });
const host = await startTesthost('fuelbook', {}, { dataDir });
const started = await host.invoke('load_diesel_workspace', {});
await host.stop();
const entityId = (started.value as { workspace: { activeEntityId: string } }).workspace.activeEntityId;
plantRetainedFiles(join(dataDir, 'entities', entityId));
const probe = join(dir, 'probe.js');
writeFileSync(probe, PROBE(pdf));
const record = join(dir, 'record.jsonl');
const gaps = join(dir, 'loop-gaps.txt');
console.log(`uptime at the start: ${uptime()}`);
const run = await startWindow('fuelbook', {
  dir,
  env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[null, null, null]', TOLVAR_TEST_LOOP_GAPS: gaps },
});
try {
  await run.waitForFile(run.readyFile, 90_000);
  const until = Date.now() + 600_000;
  let report: Record<string, unknown> | undefined;
  while (!report && Date.now() < until) {
    await new Promise((r) => setTimeout(r, 500));
    if (!existsSync(record)) continue;
    const message = readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l))
      .find((e) => e.kind === 'message');
    if (message) report = JSON.parse(message.message);
  }
  console.log(`uptime at the end: ${uptime()}`);
  if (!report || report.error) throw new Error(`the probe failed: ${String(report?.error ?? 'no report')}`);
  type Save = { megabytes: number; ms: number; pageMs: number; longestStallMs: number; from: number; to: number };
  type Sent = { mib: number; encodeMs: number; totalMs: number };
  type Read = { mib: number; callMs: number; totalMs: number };
  const met = (ok: boolean) => (ok ? 'met' : 'NOT met');
  for (const s of report.saves as Save[]) {
    const stall = longestGap(gaps, s.from, s.to);
    const against = s.megabytes === 10
      ? ` (budget: under 1 s, ${met(s.ms < 1000)}; no main-loop stall over 100 ms, ${met(stall <= 100)})`
      : '';
    console.log(`window save ${s.megabytes} MB: ${s.ms} ms (page's part ${s.pageMs} ms); longest main-loop stall ${stall.toFixed(0)} ms; ` +
      `longest answer to the page ${s.longestStallMs} ms${against}`);
  }
  for (const t of report.toNative as Sent[]) console.log(`window export ${t.mib} MiB: ${t.totalMs} ms (Base64 encoding ${t.encodeMs} ms)`);
  for (const t of report.fromNative as Read[]) {
    console.log(`window PDF read ${t.mib.toFixed(0)} MiB into the page: ${t.totalMs} ms (the call ${t.callMs} ms)`);
  }
  type Retained = { mib: number; bytes?: number; refusal?: string; callMs: number; decodeMs: number; totalMs: number; intact?: boolean };
  const retained = report.retained as Retained[];
  for (const mib of RETAINED_MIB) {
    const reads = retained.filter((r) => r.mib === mib);
    const refused = reads.find((r) => r.refusal);
    if (refused) {
      console.log(`window retained-file read ${mib} MiB: refused in ${refused.totalMs.toFixed(0)} ms, over the 60 MiB retained-file limit ` +
        `(${refused.refusal})`);
      continue;
    }
    if (reads.length === 0) continue;
    if (reads.some((r) => r.bytes !== mib * 1048576 || !r.intact)) throw new Error(`the ${mib} MiB read gave other bytes`);
    const median = (key: 'callMs' | 'decodeMs' | 'totalMs') => reads.map((r) => r[key]).sort((a, b) => a - b)[Math.floor(reads.length / 2)]!;
    const all = reads.map((r) => r.totalMs.toFixed(0)).join(', ');
    const against = mib === 60 ? ` (budget: under 3 s, ${met(median('totalMs') < 3000)})` : '';
    console.log(`window retained-file read ${mib} MiB into the page: median ${median('totalMs').toFixed(0)} ms of ${all} ms ` +
      `(the call ${median('callMs').toFixed(0)} ms, reading the reply ${median('decodeMs').toFixed(0)} ms)${against}`);
  }
} finally {
  await run.stop();
}
