#!/usr/bin/env node
// taxdesk's workbook files through its test host, as the page calls them:
//   - get_tax_workbooks over 300 workbook files of 200 KB each (every file read and
//     checked strictly, the summaries sorted),
//   - a save_tax_workbook of a 2 MB workbook over an existing one (the previous file
//     read and kept as the backup, the atomic write, the reply),
//   - a load_tax_workbook of that workbook.
// Each figure is min / median / max over the runs, timed from request to parsed reply.
// Budget: listing under 1 s, save under 200 ms, load under 100 ms.
// Usage: node bench/tax-workbook-files/run.mjs [runs]   (after ./tolvar build)
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.TOLVAR_BUILD ?? join(root, 'build');
const program = join(build, 'bin', 'taxdesk-testhost');
const runs = Number(process.argv[2] ?? 10);
if (!existsSync(program)) {
  console.error(`${program} is not built; run ./tolvar build first`);
  process.exit(1);
}

// A difference row as the page stores it.
function row(n, group) {
  const description = `Difference ${n} - ${group} adjustment for the year`;
  return {
    id: `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`,
    description,
    amount: Math.round(n * 12345.67) / 100,
    group,
    subcategory: '',
    actReference: 's11(a)',
    treatment: 'Add back',
    direction: n % 2 ? 'add' : 'deduct',
    reason: 'Per the trial balance and the fixed asset register',
    notes: '',
    isCustom: n % 3 === 0,
    optionLabel: description,
    calcOutputType: 'single_line',
    generatedCalcLines: [description],
    amountSign: 1,
    movementGroupId: '',
    generatedIndex: 0,
    deferredLinkKey: 'fixed_assets',
  };
}

// A workbook whose stored text (pretty, two spaces, one level down) reaches `bytes`.
function workbookOf(name, bytes) {
  const temporary = [];
  const workbook = {
    disclaimerAccepted: true,
    setupComplete: true,
    companyName: name,
    responsiblePerson: 'Preparer',
    financialYearEnd: '2026-02-28',
    taxRate: 27,
    currentPage: 'current',
    currentTax: { accountingProfit: 2500000.5, permanentDifferences: [], temporaryDifferences: temporary, taxBalance: { openingTaxBalance: 0 } },
    deferredTax: { items: [], schedule: [], priorYearReview: [] },
  };
  let n = 0;
  while (JSON.stringify({ workbook }, null, 2).length < bytes) {
    for (let i = 0; i < 20; i++) temporary.push(row(n++, 'Temporary'));
  }
  return workbook;
}

const stats = (times) => {
  const sorted = [...times].sort((a, b) => a - b);
  const f = (x) => `${x.toFixed(1)} ms`;
  return `min ${f(sorted[0])}, median ${f(sorted[Math.floor(sorted.length / 2)])}, max ${f(sorted[sorted.length - 1])}`;
};

const dataDir = mkdtempSync(join(tmpdir(), 'taxdesk-bench-'));
const child = spawn(program, ['--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'ignore'] });
try {
  const line = await new Promise((ok, fail) => {
    createInterface({ input: child.stdout }).once('line', ok);
    child.once('exit', (code) => fail(new Error(`taxdesk-testhost exited with ${code}`)));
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
  const timed = async (times, command, args) => {
    const start = performance.now();
    const value = await invoke(command, args);
    times.push(performance.now() - start);
    return value;
  };

  // 300 stored files of 200 KB, written as the native side writes them.
  const folder = join(dataDir, 'Workbooks');
  mkdirSync(folder);
  const small = workbookOf('Listed company', 200 * 1024);
  let fileBytes = 0;
  for (let i = 0; i < 300; i++) {
    const id = `tax-${1765000000000 + i}`;
    const text = JSON.stringify(
      { createdAt: '2026-01-01T00:00:00Z', entityName: `Company ${i}`, id, schemaVersion: 'v0.1.1', updatedAt: `2026-01-${String((i % 28) + 1).padStart(2, '0')}T00:00:00Z`, workbook: small, yearOfAssessment: '2026-02-28' },
      null,
      2,
    );
    fileBytes = text.length;
    writeFileSync(join(folder, `${id}.taxworkbook.json`), text);
  }

  const listings = [];
  for (let i = 0; i < runs; i++) {
    const listing = await timed(listings, 'get_tax_workbooks', {});
    if (listing.workbooks.length !== 300 || listing.skippedCount !== 0) throw new Error('the listing lost files');
  }

  const big = workbookOf('Large company', 2 * 1024 * 1024);
  const created = await invoke('save_tax_workbook', { request: { workbook: big } });
  const saves = [];
  const loads = [];
  for (let i = 0; i < runs; i++) {
    big.currentTax.accountingProfit = i;
    await timed(saves, 'save_tax_workbook', { request: { id: created.id, workbook: big } });
    const loaded = await timed(loads, 'load_tax_workbook', { id: created.id });
    if (loaded.workbook.currentTax.accountingProfit !== i) throw new Error('the load did not return the saved workbook');
  }

  console.log(`taxdesk workbook files, ${runs} runs, load average ${loadavg()[0].toFixed(2)}`);
  console.log(`  get_tax_workbooks, 300 files of ${(fileBytes / 1024).toFixed(0)} KB: ${stats(listings)}   (budget 1 s)`);
  console.log(`  save_tax_workbook, ${(JSON.stringify({ workbook: big }, null, 2).length / 1024 / 1024).toFixed(2)} MB workbook: ${stats(saves)}   (budget 200 ms)`);
  console.log(`  load_tax_workbook, same workbook: ${stats(loads)}   (budget 100 ms)`);
} finally {
  child.kill('SIGTERM');
  rmSync(dataDir, { recursive: true, force: true });
}
