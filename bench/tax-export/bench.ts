// Time of taxdesk's Excel export of the large workbook of bench/tax-compile, as the
// page does it: compile, build the sheet model and the package (budget 300 ms), then
// hand the bytes to export_tax_workbook on the test host, which answers its save
// dialog from the queue and writes the file (budget 1 s for all of it). Ten runs after
// two warm-ups; mean, median, fastest and slowest of each step, and the file's size.
// Needs build/bin/taxdesk-testhost (./tolvar build). Usage: npx vite-node bench/tax-export/bench.ts
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { compileTaxWorkbook } from '../../apps/taxdesk/web/src/engine/compile.ts';
import { buildExportModel, exportFileName } from '../../apps/taxdesk/web/src/lib/export/exportModel.ts';
import { buildXlsxBytes } from '../../apps/taxdesk/web/src/lib/export/xlsxBytes.ts';
import { startTesthost } from '../../e2e/lib/testhost.ts';
import { largeWorkbook } from '../tax-compile/largeWorkbook.ts';

const RUNS = 10;
const WARM_UP = 2;

function stats(name: string, times: number[], budget?: number): string {
  const sorted = [...times].sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  const text = `${name}: mean ${mean.toFixed(1)} ms (median ${sorted[Math.floor(sorted.length / 2)]!.toFixed(1)}, fastest ${sorted[0]!.toFixed(1)}, slowest ${sorted.at(-1)!.toFixed(1)})`;
  return budget === undefined ? text : `${text}; budget ${budget} ms`;
}

const workbook = largeWorkbook();
const host = await startTesthost('taxdesk');
const folder = mkdtempSync(join(tmpdir(), 'tax-export-'));
const build: number[] = [];
const command: number[] = [];
const total: number[] = [];
let size = 0;
let sheets = 0;
try {
  for (let run = 0; run < WARM_UP + RUNS; run++) {
    const target = join(folder, `export-${run}.xlsx`);
    await host.queueDialogAnswers([target]);
    const began = performance.now();
    const model = buildExportModel(workbook, compileTaxWorkbook(workbook));
    const bytes = buildXlsxBytes(model);
    const built = performance.now();
    const reply = await host.invoke('export_tax_workbook', { bytes: Array.from(bytes), suggestedName: exportFileName(workbook) });
    const done = performance.now();
    if (!reply.ok || reply.value !== target) throw new Error(`export failed: ${JSON.stringify(reply.error ?? reply.value)}`);
    if (run < WARM_UP) continue;
    build.push(built - began);
    command.push(done - built);
    total.push(done - began);
    size = statSync(target).size;
    sheets = model.length;
  }
} finally {
  await host.stop();
  rmSync(folder, { recursive: true, force: true });
}
console.log(`large workbook export: ${sheets} sheets, ${(size / 1024).toFixed(0)} KiB file, ${RUNS} runs after ${WARM_UP} warm-ups`);
console.log(stats('compile, model and package', build, 300));
console.log(stats('export_tax_workbook through the test host', command));
console.log(stats('in all', total, 1000));
