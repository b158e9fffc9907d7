// scrubber's export, step by step in node: the ledger of the Chromium bench (BENCH_ROWS
// rows of ten cells, 500 approved values) through each stage an export runs for one
// workbook, timed apart, with the heap in use after each. Finds the stage that grows.
// Usage: [BENCH_ROWS=n] npx vite-node bench/scrubber-export/steps.ts   (node --expose-gc for heap figures)
import ExcelJS from 'exceljs';
import { buildReplacer } from '../../apps/scrubber/web/src/export/replacer.ts';
import { inspectWorkbook } from '../../apps/scrubber/web/src/export/inspect.ts';
import { bindToProject } from '../../apps/scrubber/web/src/export/projectBinding.ts';
import { sanitizeInPlace, writeSanitized } from '../../apps/scrubber/web/src/export/sanitizeWorkbook.ts';
import { buildCsvFiles, buildMarkdown, sheetValues } from '../../apps/scrubber/web/src/export/textExports.ts';
import { exportCanaries, searchForms, verifyText, verifyXlsx } from '../../apps/scrubber/web/src/export/verify.ts';
import { droppedContent } from '../../apps/scrubber/web/src/workbook/droppedContent.ts';
import { loadWorkbook } from '../../apps/scrubber/web/src/workbook/loadWorkbook.ts';
import { replacementRules } from '../../apps/scrubber/web/src/vault/vaultStats.ts';
import { ledgerRow, LEDGER_HEADINGS, vaultOf500 } from './ledger.ts';

const rows = Number(process.env.BENCH_ROWS ?? 20_000);
const mib = (n: number) => `${(n / 2 ** 20).toFixed(0)} MiB`;
const gc = (globalThis as { gc?: () => void }).gc;

async function step<T>(label: string, run: () => T | Promise<T>): Promise<T> {
  const started = performance.now();
  const value = await run();
  const took = performance.now() - started;
  gc?.();
  console.log(`${label.padEnd(34)} ${(took / 1000).toFixed(2).padStart(7)} s   heap ${mib(process.memoryUsage().heapUsed)}`);
  return value;
}

const workbook = new ExcelJS.Workbook();
const sheet = workbook.addWorksheet('Ledger');
sheet.addRow(LEDGER_HEADINGS);
for (let r = 1; r < rows; r++) sheet.addRow(ledgerRow(r));
const source = new Uint8Array(await workbook.xlsx.writeBuffer());
console.log(`${(rows * 10).toLocaleString('en-ZA')} cells, source ${mib(source.length)}`);

const vault = vaultOf500();
const replacer = buildReplacer(replacementRules(vault));
const canaries = exportCanaries(vault);
const forms = searchForms(vault);
const loaded = await step('load', () => loadWorkbook(source));
await step('inspect', () => inspectWorkbook(loaded, 'ledger.xlsx', replacer));
await step('sanitize in place', () => sanitizeInPlace(loaded, 'ledger.xlsx', replacer));
const written = await step('write', () => writeSanitized(loaded, 'ledger.xlsx', replacer));
await step('dropped content', () => droppedContent(source));
const bound = await step('bind to project', () => bindToProject(written.data, 'bench'));
const values = await step('values', () => sheetValues(loaded));
const csv = await step('csv', () => buildCsvFiles(values.sheets, 'ledger', replacer));
const markdown = await step('markdown', () =>
  buildMarkdown({ projectName: 'Bench', workbookLabel: 'ledger', runAt: '', appVersion: '0', sheets: values.sheets, warnings: [], replacer }),
);
const verified = await step('verify xlsx', () => verifyXlsx('ledger.xlsx', bound, canaries, forms));
await step('verify csv + markdown', () => [...csv.map((c) => verifyText('csv', c.fileName, c.content, canaries, forms)), verifyText('markdown', 'm', markdown, canaries, forms)]);
console.log(`output ${mib(bound.length)}, verified ${verified.verified}, ${written.replaced} replaced in formats`);
