#!/usr/bin/env node
// Save and load of a 10 MB vatdesk store through the test host, as the page makes
// them (POST /invoke with the whole store; the reply read back whole): 20 saves, then
// 20 loads, each timed from request to parsed reply. Prints p50 and p95 of each.
// Budget: p50 save under 1 s, p50 load under 0.5 s.
// Usage: bench/vatdesk-state/run.mjs [runs] [megabytes]   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, statSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const testhost = join(build, 'bin', 'vatdesk-testhost');
const runs = Number(process.argv[2] ?? 20);
const megabytes = Number(process.argv[3] ?? 10);
if (!existsSync(testhost)) {
  console.error(`${testhost} is not built; run ./tolvar build first`);
  process.exit(1);
}

// A store of clients with twelve monthly periods each, every box and books figure
// filled, until its JSON text reaches the size asked for.
function period(code, n) {
  const vat201 = {};
  for (let box = 0; box < 31; box++) vat201[`box${box}Value`] = Math.round((n * 1000 + box) * 100.37) / 100;
  return {
    id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
    periodCode: code,
    periodStart: `${code.slice(0, 4)}-${code.slice(4)}-01`,
    periodEnd: `${code.slice(0, 4)}-${code.slice(4)}-28`,
    vat201Imported: true,
    vat201SourceFileName: `VAT201 ${code}.pdf`,
    vat201ImportWarnings: ['Box 13 appears more than once with different amounts; the first amount was retained for review.'],
    vat201,
    books: { booksOutputVat: n * 13.5, booksInputVat: n * 7.25, adjustments: [], notes: 'Agreed to the general ledger.' },
    reconItems: [{ id: `r${n}`, description: 'Timing of the December invoice run', amount: -1234.56, resolved: false }],
    status: 'Incomplete',
    notes: '',
  };
}

function storeOf(bytes) {
  const clients = [];
  let n = 0;
  const store = { version: 2, clients, activeClientId: null, updatedAt: '2025-06-30T12:00:00.000Z' };
  while (JSON.stringify(store).length < bytes) {
    const periods = [];
    for (let m = 1; m <= 12; m++) periods.push(period(`2025${String(m).padStart(2, '0')}`, n++));
    clients.push({ id: `client-${clients.length}`, clientName: `Client ${clients.length} (Pty) Ltd`, periods });
  }
  return store;
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
const ms = (x) => `${x.toFixed(1)} ms`;

const dataDir = mkdtempSync(join(tmpdir(), 'vatdesk-bench-'));
const child = spawn(testhost, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'inherit'] });
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`vatdesk-testhost exited with ${code}`)));
  });
  const [, url, token] = line.match(/^listening (\S+) token=(\S+)$/);
  const invoke = async (command, args) => {
    const response = await fetch(`${url}/invoke/${command}`, {
      method: 'POST',
      headers: { 'content-type': 'application/json', 'x-tolvar-token': token },
      body: JSON.stringify(args),
    });
    const reply = await response.json();
    if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
    return reply.value;
  };

  const store = storeOf(megabytes * 1024 * 1024);
  const saves = [];
  for (let i = 0; i < runs; i++) {
    store.updatedAt = new Date(Date.UTC(2025, 5, 30, 12, 0, i)).toISOString();
    const start = performance.now();
    await invoke('save_vat_workbook', { workbook: store });
    saves.push(performance.now() - start);
  }
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    const reply = await invoke('load_vat_workbook', {});
    loads.push(performance.now() - start);
    if (reply.workbook.clients.length !== store.clients.length) throw new Error('the load did not give the store back');
  }
  saves.sort((a, b) => a - b);
  loads.sort((a, b) => a - b);
  const file = statSync(join(dataDir, 'vatdesk-workbook.json')).size;
  console.log(`store: ${(JSON.stringify(store).length / 1048576).toFixed(1)} MB as sent, ${(file / 1048576).toFixed(1)} MB on disk, ${store.clients.length} clients`);
  console.log(`machine load average (1 min) at the end: ${loadavg()[0].toFixed(1)}`);
  console.log(`save (${runs} runs): p50 ${ms(percentile(saves, 50))}  p95 ${ms(percentile(saves, 95))}  (budget p50 < 1000 ms)`);
  console.log(`load (${runs} runs): p50 ${ms(percentile(loads, 50))}  p95 ${ms(percentile(loads, 95))}  (budget p50 < 500 ms)`);
} finally {
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
}
