// Time of taxdesk's Excel export of the large workbook of bench/tax-compile, as the
// page does it: compile, build the sheet model and the package (budget 300 ms), then
// encode the bytes as Base64 and hand them to export_tax_workbook on the test host,
// which answers its save dialog from the queue and writes the file (budget 1 s for all
// of it). Ten runs after two warm-ups; mean, median, fastest and slowest of each step,
// the process's CPU time per run (which a busy machine does not inflate), the file's
// size and the machine's load average before and after. Needs
// build/bin/taxdesk-testhost (./tolvar build). Usage: npx vite-node bench/tax-export/bench.ts
import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { bytesToBase64 } from '../../shared/web/src/base64.ts';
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

const load = () => loadavg().map((l) => l.toFixed(1)).join(' ');
const loadBefore = load();
const workbook = largeWorkbook();
const host = await startTesthost('taxdesk');
const folder = mkdtempSync(join(tmpdir(), 'tax-export-'));
const steps = { compile: [] as number[], model: [] as number[], package: [] as number[], encode: [] as number[] };
const build: number[] = [];
const command: number[] = [];
const total: number[] = [];
let cpuPerRun = 0;
let size = 0;
let sheets = 0;
try {
  let cpuStart = process.cpuUsage();
  for (let run = 0; run < WARM_UP + RUNS; run++) {
    if (run === WARM_UP) cpuStart = process.cpuUsage();
    const target = join(folder, `export-${run}.xlsx`);
    await host.queueDialogAnswers([target]);
    const began = performance.now();
    const output = compileTaxWorkbook(workbook);
    const compiled = performance.now();
    const model = buildExportModel(workbook, output);
    const modelled = performance.now();
    const bytes = buildXlsxBytes(model);
    const built = performance.now();
    const bytesBase64 = bytesToBase64(bytes);
    const encoded = performance.now();
    const reply = await host.invoke('export_tax_workbook', { bytesBase64, suggestedName: exportFileName(workbook) });
    const done = performance.now();
    if (!reply.ok || reply.value !== target) throw new Error(`export failed: ${JSON.stringify(reply.error ?? reply.value)}`);
    if (run < WARM_UP) continue;
    steps.compile.push(compiled - began);
    steps.model.push(modelled - compiled);
    steps.package.push(built - modelled);
    steps.encode.push(encoded - built);
    build.push(built - began);
    command.push(done - encoded);
    total.push(done - began);
    size = statSync(target).size;
    sheets = model.length;
  }
  const cpu = process.cpuUsage(cpuStart);
  cpuPerRun = (cpu.user + cpu.system) / 1000 / RUNS;
} finally {
  await host.stop();
  rmSync(folder, { recursive: true, force: true });
}
console.log(`large workbook export: ${sheets} sheets, ${(size / 1024).toFixed(0)} KiB file, ${RUNS} runs after ${WARM_UP} warm-ups`);
console.log(`load average (1, 5, 15 min): ${loadBefore} before, ${load()} after; this process's CPU ${cpuPerRun.toFixed(1)} ms per run`);
console.log(stats('  compile', steps.compile));
console.log(stats('  export model', steps.model));
console.log(stats('  package (SheetJS)', steps.package));
console.log(stats('compile, model and package', build, 300));
console.log(stats('Base64 of the bytes', steps.encode));
console.log(stats('export_tax_workbook through the test host', command));
console.log(stats('in all', total, 1000));
