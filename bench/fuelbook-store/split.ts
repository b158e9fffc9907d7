// Where the time of one 10 MB save through the real window (Xvfb) goes, measured from a
// probe script inside the page, each step apart and five times (median and worst):
// - serialise: the call's argument text (JSON.stringify of the whole argument object);
// - post: the message handler's postMessage of that text, until it returns its promise;
// - hand-over: the round trip of the same text to a command the bridge refuses at once
//   (unknown name), so the page's post, the window's receipt and conversion, and the
//   reply, without any command work;
// - hand-over in 1 MB: the same text in 1 MB pieces, each posted once the one before
//   it is answered (what a call split into pieces would cost);
// - clone to a worker: the page thread's part of handing the argument object to a worker
//   (what serialising on another thread would cost the page before anything else);
// - the whole save_diesel_document call posted in one message as before (…Whole), and as
//   the page's bridge makes it now, in pieces: the page's part until the call returns its
//   promise, the whole call, the longest answer of a main-loop command sent one after
//   another meanwhile (it waits for the page's thread too), and the longest stall of the
//   window's main loop itself (TOLVAR_TEST_LOOP_GAPS).
// Usage: npx vite-node bench/fuelbook-store/split.ts [megabytes]   (after ./tolvar build)
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freshDir } from '../../e2e/lib/paths';
import { startWindow } from '../../e2e/lib/window';
import { longestGap, TIMED_WITH_ANSWERS, uptime } from './probeParts';

const megabytes = Number(process.argv[2] ?? 10);

const PROBE = `${TIMED_WITH_ANSWERS}
(async () => {
  const invoke = (name, args) => window.__TOLVAR__.invoke(name, args);
  const channel = window.webkit.messageHandlers.tolvar;
  const loaded = await invoke('load_diesel_workspace', {});
  const id = loaded.workspace.activeEntityId;
  const revision = loaded.workspace.revision;
  const movements = [];
  let size = 0;
  for (let i = 0; size < ${megabytes} * 1e6; i++) {
    const row = { id: 'mv-' + i, type: 'tank_issue', status: 'posted', date: '2026-07-07', litresMl: 123456 + i,
      sourceAccountId: 'acc-tank1', destinationAccountId: 'acc-tr' + (i % 40), sheetId: 'sheet-w28', sheetRowId: 'row-' + i,
      memo: 'Sheet BOER-TA1-2026-W28 row ' + i, createdAt: '2026-07-07T08:00:00.000Z' };
    movements.push(row);
    size += JSON.stringify(row).length + 1;
  }
  const document = { schemaVersion: 5, business: { name: 'Bench Farming' }, movements };
  const args = { entityId: id, expectedWorkspaceRevision: revision, allowUnregisteredEntity: false, document };
  const steps = { serialise: [], cloneToWorker: [], post: [], handOver: [], handOverIn1MB: [], pageSideWhole: [], saveWhole: [],
    stallWhole: [], pageSide: [], save: [], stall: [] };
  const windows = { saveWhole: [], save: [] };
  // A worker only to measure what handing the argument object to another thread costs
  // the page's thread (the structured clone is made in the sender's postMessage).
  let worker = null;
  try {
    worker = new Worker(URL.createObjectURL(new Blob(['onmessage = (e) => postMessage(0)'], { type: 'text/javascript' })));
  } catch (error) {
    steps.cloneToWorker = null;
  }
  // One save, the page's thread answering the window's main loop meanwhile; 'whole' posts
  // the text in one message, as the bridge did before long texts went in pieces.
  async function save(whole) {
    const saved = await timed(() => whole
      ? channel.postMessage(['save_diesel_document', JSON.stringify(args)]).then((text) => { if (!JSON.parse(text).ok) throw new Error(text); })
      : invoke('save_diesel_document', args));
    steps[whole ? 'pageSideWhole' : 'pageSide'].push(saved.pageMs);
    steps[whole ? 'saveWhole' : 'save'].push(saved.ms);
    steps[whole ? 'stallWhole' : 'stall'].push(saved.longest);
    windows[whole ? 'saveWhole' : 'save'].push([saved.from, saved.to]);
  }
  for (let run = 0; run < 5; run++) {
    let t = performance.now();
    const text = JSON.stringify(args);
    steps.serialise.push(performance.now() - t);
    if (worker) {
      const back = new Promise((resolve) => { worker.onmessage = resolve; });
      t = performance.now();
      worker.postMessage(args);
      steps.cloneToWorker.push(performance.now() - t);
      await back;
    }
    t = performance.now();
    const pending = channel.postMessage(['bench_unknown_command', text]);
    steps.post.push(performance.now() - t);
    await pending;
    steps.handOver.push(performance.now() - t);
    t = performance.now();
    for (let at = 0; at < text.length; at += 1e6) await channel.postMessage(['bench_unknown_command', text.slice(at, at + 1e6)]);
    steps.handOverIn1MB.push(performance.now() - t);
    await save(true);
    await save(false);
  }
  alert(JSON.stringify({ bytes: JSON.stringify(args).length, steps, windows }));
})().catch((error) => alert(JSON.stringify({ error: String(error) })));
`;

const dir = freshDir('fuelbook-split-bench');
mkdirSync(join(dir, 'data'), { recursive: true });
const probe = join(dir, 'probe.js');
writeFileSync(probe, PROBE);
const record = join(dir, 'record.jsonl');
const gaps = join(dir, 'loop-gaps.txt');
console.log(`uptime at the start: ${uptime()}`);
const run = await startWindow('fuelbook', {
  dir,
  env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]', TOLVAR_TEST_LOOP_GAPS: gaps },
});
try {
  await run.waitForFile(run.readyFile, 90_000);
  const until = Date.now() + 900_000;
  type Report = { bytes: number; steps: Record<string, number[] | null>; windows: Record<string, Array<[number, number]>>; error?: string };
  let report: Report | undefined;
  while (!report && Date.now() < until) {
    await new Promise((r) => setTimeout(r, 500));
    if (!existsSync(record)) continue;
    const message = readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((l) => JSON.parse(l))
      .find((e) => e.kind === 'message');
    if (message) report = JSON.parse(message.message);
  }
  if (!report || report.error) throw new Error(`the probe failed: ${String(report?.error ?? 'no report')}`);
  // The window's own main-loop stalls during each save, from its watch.
  report.steps.loopStallWhole = report.windows.saveWhole!.map(([from, to]) => longestGap(gaps, from, to));
  report.steps.loopStall = report.windows.save!.map(([from, to]) => longestGap(gaps, from, to));
  console.log(`${megabytes} MB document, ${(report.bytes / 1e6).toFixed(1)} MB of argument text, five runs:`);
  for (const [step, times] of Object.entries(report.steps)) {
    if (!times) {
      console.log(`  ${step.padEnd(14)} (not measured: no worker could start)`);
      continue;
    }
    const sorted = times.slice().sort((a, b) => a - b);
    console.log(`  ${step.padEnd(14)} median ${sorted[2]!.toFixed(0)} ms, worst ${sorted[4]!.toFixed(0)} ms`);
  }
  console.log(`uptime at the end: ${uptime()}`);
} finally {
  await run.stop();
}
