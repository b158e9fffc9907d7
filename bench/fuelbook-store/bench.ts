// fuelbook's store and byte transfers in the real window (Xvfb), measured from a probe
// script inside the page:
// - save_diesel_document of 1, 10 and 25 MB documents, three times each: the save's time,
//   the longest round trip of get_diesel_data_dir (a main-loop command, sent one after
//   another during the save; it also waits for the page's own thread, so it cannot be
//   shorter than the page's serialisation), and the longest stall of the window's main
//   loop itself during the save (TOLVAR_TEST_LOOP_GAPS);
// - page to native: export_diesel_json_backup of 25, 60 and 100 MiB (Base64 encoding in
//   the page, the call, the strict decoding natively; the dialog is cancelled);
// - native to page: read_returned_weekly_sheet_pdf of a 25 MiB PDF (the import limit),
//   decoded in the page with the table decoder of @tolvar/web/base64.
// Budget: a 10 MB save under 1 s with no stall over 100 ms; a 60 MiB read under 3 s
// (the PDF read stops at 25 MiB, so the 60 and 100 MiB reads wait for the retained-file
// read, which is not built yet).
// Usage: npx vite-node bench/fuelbook-store/bench.ts   (after ./tolvar build)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freshDir } from '../../e2e/lib/paths';
import { startWindow } from '../../e2e/lib/window';
import { longestGap, TIMED_WITH_ANSWERS, uptime } from './probeParts';

const PROBE = (pdfPath: string) => `${TIMED_WITH_ANSWERS}
(async () => {
  const invoke = (name, args) => window.__TOLVAR__.invoke(name, args);
  const out = { saves: [], toNative: [], fromNative: [] };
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
  for (const megabytes of [1, 10, 25]) {
    const document = documentOf(megabytes);
    for (let round = 0; round < 3; round++) {
      const save = await timed(() => invoke('save_diesel_document',
        { entityId: id, expectedWorkspaceRevision: revision, allowUnregisteredEntity: false, document }));
      out.saves.push({ megabytes, ms: Math.round(save.ms), longestStallMs: Math.round(save.longest), from: save.from, to: save.to });
    }
  }
  const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  function encode(bytes) {
    const codes = Uint8Array.from(ALPHABET, (c) => c.charCodeAt(0));
    const o = new Uint8Array(Math.ceil(bytes.length / 3) * 4);
    let k = 0, i = 0;
    for (; i + 2 < bytes.length; i += 3) {
      const n = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
      o[k++] = codes[n >>> 18]; o[k++] = codes[(n >>> 12) & 63]; o[k++] = codes[(n >>> 6) & 63]; o[k++] = codes[n & 63];
    }
    if (i < bytes.length) {
      const two = i + 1 < bytes.length;
      const n = (bytes[i] << 16) | (two ? bytes[i + 1] << 8 : 0);
      o[k++] = codes[n >>> 18]; o[k++] = codes[(n >>> 12) & 63]; o[k++] = two ? codes[(n >>> 6) & 63] : 61; o[k++] = 61;
    }
    return new TextDecoder().decode(o);
  }
  const table = new Int16Array(256).fill(-1);
  for (let i = 0; i < 64; i++) table[ALPHABET.charCodeAt(i)] = i;
  function decode(text) {
    const pad = text.endsWith('==') ? 2 : text.endsWith('=') ? 1 : 0;
    const o = new Uint8Array(text.length / 4 * 3 - pad);
    let k = 0;
    for (let i = 0; i < text.length; i += 4) {
      const n = (table[text.charCodeAt(i)] << 18) | (table[text.charCodeAt(i + 1)] << 12) |
        ((table[text.charCodeAt(i + 2)] & 63) << 6) | (table[text.charCodeAt(i + 3)] & 63);
      o[k++] = n >>> 16; if (k < o.length) o[k++] = (n >>> 8) & 255; if (k < o.length) o[k++] = n & 255;
    }
    return o;
  }
  for (const mib of [25, 60, 100]) {
    const bytes = new Uint8Array(mib * 1048576);
    for (let i = 0; i < bytes.length; i += 4096) bytes[i] = i & 255;
    const t0 = performance.now();
    const text = encode(bytes);
    const t1 = performance.now();
    await invoke('export_diesel_json_backup', { bytesBase64: text, suggestedName: 'bench' });
    out.toNative.push({ mib, encodeMs: Math.round(t1 - t0), totalMs: Math.round(performance.now() - t0) });
  }
  const t0 = performance.now();
  const text = await invoke('read_returned_weekly_sheet_pdf', { sourcePath: ${JSON.stringify(pdfPath)} });
  const t1 = performance.now();
  const bytes = decode(text);
  out.fromNative.push({ mib: bytes.length / 1048576, callMs: Math.round(t1 - t0), totalMs: Math.round(performance.now() - t0) });
  alert(JSON.stringify(out));
})().catch((error) => alert(JSON.stringify({ error: String(error) })));
`;

const dir = freshDir('fuelbook-bench');
const pdf = join(dir, 'scan.pdf');
const pdfBytes = Buffer.alloc(26_214_400, 0x20);
pdfBytes.write('%PDF-1.7\n', 0, 'latin1');
writeFileSync(pdf, pdfBytes);
mkdirSync(join(dir, 'data'), { recursive: true });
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
  type Save = { megabytes: number; ms: number; longestStallMs: number; from: number; to: number };
  type Sent = { mib: number; encodeMs: number; totalMs: number };
  type Read = { mib: number; callMs: number; totalMs: number };
  const met = (ok: boolean) => (ok ? 'met' : 'NOT met');
  for (const s of report.saves as Save[]) {
    const stall = longestGap(gaps, s.from, s.to);
    const against = s.megabytes === 10
      ? ` (budget: under 1 s, ${met(s.ms < 1000)}; no main-loop stall over 100 ms, ${met(stall <= 100)})`
      : '';
    console.log(`window save ${s.megabytes} MB: ${s.ms} ms; longest main-loop stall ${stall.toFixed(0)} ms; ` +
      `longest answer to the page ${s.longestStallMs} ms${against}`);
  }
  for (const t of report.toNative as Sent[]) console.log(`window export ${t.mib} MiB: ${t.totalMs} ms (Base64 encoding ${t.encodeMs} ms)`);
  for (const t of report.fromNative as Read[]) {
    console.log(`window PDF read ${t.mib.toFixed(0)} MiB into the page: ${t.totalMs} ms (the call ${t.callMs} ms); ` +
      'the 60 MiB read of the budget (under 3 s) is the retained company-file read, not built yet');
  }
} finally {
  await run.stop();
}
