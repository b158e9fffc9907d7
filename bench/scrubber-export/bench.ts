// scrubber's export:
//   - in node, the Replacer of 500 approved values over 200,000 cell texts, indexed
//     against every rule tried on every text (the latter on a tenth of the texts);
//   - in Chromium against the test host (the page as built), the four outputs of a
//     workbook of 200,000 non-empty cells (20,000 rows of ten columns) with 500 approved
//     values, from the press of "Create and verify safe copies" to the Summary drawn
//     (read, inspected, sanitized, text exports built, verified in memory, written, read
//     back and verified again, the detailed report sealed and the project saved).
// Each Chromium figure is min / median / max over the runs, with the peak memory of the
// browser's renderers during the exports (resident, with every renderer's shared pages
// counted in full, and proportional, with shared pages divided among the processes
// that map them), the time of each stage of each run (the page's own "scrubber:"
// measures) with the highest readings in each and where the highest of all fell (in a
// stage, or between two: the text exports, the Summary drawn), the page's heap as the DevTools protocol
// reports it between tasks (a long task's own peak is not seen), what the heap still
// holds after the run, and the machine's load. Budget: 30 s; 120 s and 1.5 GiB for a ledger of
// 1,000,000 cells (BENCH_ROWS=100000).
// Usage: [BENCH_ROWS=n] npx vite-node bench/scrubber-export/bench.ts [runs]   (after ./tolvar build)
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { buildReplacer, buildRuleByRule } from '../../apps/scrubber/web/src/export/replacer.ts';
import { serializeVault } from '../../apps/scrubber/web/src/vault/mappingVault.ts';
import { replacementRules } from '../../apps/scrubber/web/src/vault/vaultStats.ts';
import { launchChromium } from '../../e2e/lib/chromium.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { gib, peakPlace, peaksBySpan, withHeapSamples, withPeakMemory } from '../scrubber-scan/pageMemory.ts';
import { LEDGER_HEADINGS, ledgerRow, vaultOf500 } from './ledger.ts';

const runs = Number(process.argv[2] ?? 3);
// Rows of ten cells in the big ledger.
const ledgerRows = Number(process.env.BENCH_ROWS ?? 20_000);
const cellsLabel = (ledgerRows * 10).toLocaleString('en-ZA');
const PASSPHRASE = 'bench passphrase';
const work = mkdtempSync(join(tmpdir(), 'scrubber-export-bench-'));

function figure(label: string, values: number[]): void {
  const sorted = [...values].sort((a, b) => a - b);
  const f = (v: number) => (v / 1000).toFixed(2);
  console.log(`${label.padEnd(52)} min ${f(sorted[0]!)} s  median ${f(sorted[Math.floor(sorted.length / 2)]!)} s  max ${f(sorted.at(-1)!)} s`);
}

// The Replacer in node.
{
  const rules = replacementRules(vaultOf500());
  const texts: string[] = [];
  for (let r = 1; texts.length < 200_000; r++) for (const v of ledgerRow(r)) if (texts.length < 200_000) texts.push(v instanceof Date ? '' : String(v));
  let started = performance.now();
  const replacer = buildReplacer(rules);
  let count = 0;
  for (const text of texts) count += replacer.apply(text).count;
  const indexed = performance.now() - started;
  started = performance.now();
  const reference = buildRuleByRule(rules);
  let sample = 0;
  for (let i = 0; i < texts.length; i += 10) sample += reference(texts[i]!).count;
  const byRule = (performance.now() - started) * 10;
  console.log(`Replacer, ${rules.length} rules over ${texts.length.toLocaleString('en-ZA')} texts: indexed ${(indexed / 1000).toFixed(2)} s (${count} replacements); rule by rule ~${(byRule / 1000).toFixed(1)} s (from every tenth text, ${sample} replacements)`);
}

console.log(`machine at the start: ${execFileSync('uptime').toString().trim()}`);
const host = await startTesthost('scrubber');
const browser = await launchChromium();
try {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Ledger');
  sheet.addRow(LEDGER_HEADINGS);
  for (let r = 1; r < ledgerRows; r++) sheet.addRow(ledgerRow(r));
  const big = join(work, 'ledger.xlsx');
  writeFileSync(big, new Uint8Array(await workbook.xlsx.writeBuffer()));

  const page = await browser.context.newPage();
  const devtools = await browser.context.newCDPSession(page);
  const times: number[] = [];
  let peakBytes = 0;
  let peakProportional = 0;
  for (let i = 0; i < runs; i++) {
    const root = join(work, `export-${i}`);
    mkdirSync(join(root, '.tolvar-sanitizer', 'runs'), { recursive: true });
    const sealed = await host.invoke('vault_seal', { passphrase: PASSPHRASE, plaintext: serializeVault(vaultOf500()) });
    writeFileSync(join(root, '.tolvar-sanitizer', 'vault.enc.json'), sealed.value as string);
    writeFileSync(
      join(root, '.tolvar-sanitizer', 'project.json'),
      JSON.stringify({ projectId: 'bench', projectName: 'Bench export', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [big] }),
    );
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Open a previous project' }).click();
    await host.queueDialogAnswers([root]);
    await page.getByRole('button', { name: 'Browse…' }).click();
    await page.waitForFunction((r) => (document.querySelector('input[aria-label="Project folder"]') as HTMLInputElement)?.value === r, root);
    await page.getByLabel('Vault passphrase').fill(PASSPHRASE);
    await page.getByRole('button', { name: 'Unlock and open' }).click();
    await page.getByTestId('project-screen').waitFor({ timeout: 60_000 });
    await page.getByTestId('busy-overlay').waitFor({ state: 'detached' });
    await page.getByRole('button', { name: /^Go to review|^Review saved mappings/ }).first().click();
    await page.getByRole('button', { name: /^Continue to export/ }).click();
    await page.getByTestId('export-screen').waitFor();
    await page.getByTestId('busy-overlay').waitFor({ state: 'detached', timeout: 60_000 });
    await page.getByText('Additional export formats').click();
    for (const label of ['Per-sheet CSV files', 'AI-oriented Markdown export', 'JSON sanitization report']) await page.getByLabel(label).check();
    const started = performance.now();
    const heap = await withHeapSamples(devtools, () => withPeakMemory(async () => {
      // The press starts work that holds the page a while on a busy machine: not waited out here.
      await page.getByRole('button', { name: 'Create and verify safe copies' }).click({ noWaitAfter: true, timeout: 600_000 });
      // The Summary, or the banner of a failed export (named, not waited out).
      await page.locator('[data-testid="summary-screen"], [data-testid="error-banner"]').first().waitFor({ timeout: 1_800_000 });
      const banner = page.getByTestId('error-banner');
      if (await banner.isVisible()) throw new Error(`the export failed: ${await banner.textContent()}`);
      await page.getByTestId('busy-overlay').waitFor({ state: 'detached', timeout: 600_000 });
    }));
    const { peakBytes: peak, samples, proportional } = heap.result;
    // What the run leaves behind: the heap in use once garbage is collected.
    await devtools.send('HeapProfiler.collectGarbage');
    console.log(`  run ${i + 1} heap in use after the run, collected: ${gib((await devtools.send('Runtime.getHeapUsage')).usedSize)}`);
    peakProportional = Math.max(peakProportional, ...proportional.map((s) => s.bytes));
    times.push(performance.now() - started);
    peakBytes = Math.max(peakBytes, peak);
    if (i === 0) console.log((await page.getByTestId('summary-verified').textContent())?.trim());
    // Where the run went, by the page's own measures of its stages.
    const { stages, spans } = await page.evaluate(() => {
      const sums = new Map<string, number>();
      const spans: Array<{ name: string; start: number; end: number }> = [];
      for (const entry of performance.getEntriesByType('measure')) {
        if (!entry.name.startsWith('scrubber:')) continue;
        const name = entry.name.slice(9);
        sums.set(name, (sums.get(name) ?? 0) + entry.duration);
        const start = performance.timeOrigin + entry.startTime;
        spans.push({ name, start, end: start + entry.duration });
      }
      performance.clearMeasures();
      return { stages: [...sums], spans };
    });
    console.log(`  run ${i + 1}: ${stages.map(([stage, ms]) => `${stage} ${(ms / 1000).toFixed(1)} s`).join(', ')}`);
    // Where the memory went: the renderers' highest reading during each stage.
    console.log(`  run ${i + 1} memory: ${peaksBySpan(samples, spans).map(([stage, bytes]) => `${stage} ${gib(bytes)}`).join(', ')}`);
    console.log(`  run ${i + 1} peak: ${peakPlace(samples, spans)}; proportional ${peakPlace(proportional, spans)}`);
    console.log(`  run ${i + 1} proportional: ${peaksBySpan(proportional, spans).map(([stage, bytes]) => `${stage} ${gib(bytes)}`).join(', ')}`);
    // The heap's share: its size taken from the system and the size in use, highest in each stage.
    const inUse = new Map(peaksBySpan(heap.used, spans));
    console.log(`  run ${i + 1} heap (taken / in use): ${peaksBySpan(heap.total, spans).map(([stage, bytes]) => `${stage} ${gib(bytes)} / ${gib(inUse.get(stage) ?? 0)}`).join(', ')}`);
  }
  figure(`four outputs of ${cellsLabel} cells, 500 approved values`, times);
  console.log(`machine: ${execFileSync('uptime').toString().trim()}`);
  console.log(`peak renderer memory during the exports: ${gib(peakBytes)} resident (every renderer's shared pages counted in full), ${gib(peakProportional)} proportional`);
} finally {
  await browser.close();
  await host.stop();
  rmSync(work, { recursive: true, force: true });
}
