// Time of vatdesk's statement-of-account evidence at a large size:
//   - a generated three-page statement of 300 rows read through pdf.js (budget under 1 s),
//     then modelled and validated (budget under 50 ms), each 20 times;
//   - a stored document of about 10 MB holding ten statements (of 131 rows each, so that
//     ten make 10 MB), loaded through the migration with every statement checked (budget
//     under 300 ms; the parse of the text is shown apart);
//   - the nine sheets of the working paper of a client with two such statements and
//     their year-end controls (budget under 3 s).
// Each figure is the median over the runs after a warm-up, with the fastest and slowest
// run and the median CPU time of this process per run (not inflated by waiting for a busy
// core on a shared machine).
// Usage: npx vite-node bench/vatdesk-statement/bench.ts [read runs] [load runs] [build runs]
import { cpuUsage } from 'node:process';
import { buildVatsaModel } from '../../apps/vatdesk/web/src/statement/model.ts';
import { validateVatsaModel } from '../../apps/vatdesk/web/src/statement/checks.ts';
import { acceptVatsaStatement, createVatsaStatement } from '../../apps/vatdesk/web/src/statement/evidence.ts';
import { readVatsaStatement } from '../../apps/vatdesk/web/src/statement/reader.ts';
import { loadNodePdfjs } from '../../shared/web/src/pdfjs/loadNodePdfjs.ts';
import { longStatement, statementPdf } from '../../apps/vatdesk/web/src/statement/testing/statementPdf.ts';
import type { VatsaStatement } from '../../apps/vatdesk/web/src/statement/types.ts';
import { createDefaultYearEndControl } from '../../apps/vatdesk/web/src/statement/yearEnd.ts';
import { createVatClient } from '../../apps/vatdesk/web/src/store/factories.ts';
import { migrateVatWorkbookStore } from '../../apps/vatdesk/web/src/store/migrate.ts';
import { buildWorkingPaperBytes } from '../../apps/vatdesk/web/src/workingPaper/build.ts';

const readRuns = Number(process.argv[2] ?? 20);
const loadRuns = Number(process.argv[3] ?? 10);
const buildRuns = Number(process.argv[4] ?? 5);
const AT = '2024-07-01T09:00:00.000Z';

interface Timing {
  wall: number;
  cpu: number;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

function summary(label: string, times: Timing[], budget: number): void {
  const walls = times.map((t) => t.wall).sort((a, b) => a - b);
  const wall = median(walls);
  const cpu = median(times.map((t) => t.cpu));
  const verdict = wall < budget ? 'within' : 'OVER';
  console.log(
    `${label}: median ${wall.toFixed(1)} ms, CPU ${cpu.toFixed(1)} ms (fastest ${walls[0]!.toFixed(1)}, slowest ${walls.at(-1)!.toFixed(1)}; ${times.length} runs) — ${verdict} budget ${budget} ms`,
  );
}

async function timed<T>(work: () => Promise<T> | T): Promise<[T, Timing]> {
  const start = performance.now();
  const cpuStart = cpuUsage();
  const value = await work();
  const cpu = cpuUsage(cpuStart);
  return [value, { wall: performance.now() - start, cpu: (cpu.user + cpu.system) / 1000 }];
}

const bytes = await statementPdf(longStatement(23, 12), { fontSize: 4 });
const readTimes: Timing[] = [];
const modelTimes: Timing[] = [];
let statement: VatsaStatement | null = null;
for (let run = 0; run <= readRuns; run += 1) {
  const [result, readMs] = await timed(() => readVatsaStatement(bytes, 'long.pdf', loadNodePdfjs));
  if (result.outcome !== 'extracted') throw new Error(`the long statement was refused: ${result.code}`);
  const [validation, modelMs] = await timed(() => validateVatsaModel(buildVatsaModel(result.document)));
  if (validation.outcome !== 'ready_for_user_review') throw new Error(`the long statement does not validate: ${validation.rejectionReasons[0]}`);
  if (run === 0) {
    console.log(`statement: ${result.document.rows.length} rows on ${result.document.pageCount} pages, ${(bytes.length / 1024).toFixed(0)} KiB, ${validation.checks.length} check records`);
    statement = acceptVatsaStatement(createVatsaStatement(buildVatsaModel(result.document), { id: 'st-0', importedBy: 'Bench', importedAt: AT }), {
      actionBy: 'Bench', reason: 'Reconciled', actionAt: AT,
    });
    continue;
  }
  readTimes.push(readMs);
  modelTimes.push(modelMs);
}
summary('read (pdf.js, 300 rows)', readTimes, 1000);
summary('model and checks', modelTimes, 50);

async function acceptedStatement(groups: number, movements: number, id: string): Promise<VatsaStatement> {
  const result = await readVatsaStatement(await statementPdf(longStatement(groups, movements), { fontSize: 4 }), `${id}.pdf`, loadNodePdfjs);
  if (result.outcome !== 'extracted') throw new Error(`the statement was refused: ${result.code}`);
  const created = createVatsaStatement(buildVatsaModel(result.document), { id, importedBy: 'Bench', importedAt: AT });
  return acceptVatsaStatement(created, { actionBy: 'Bench', reason: 'Reconciled', actionAt: AT });
}

const client = createVatClient({ clientName: 'Bench Co', financialYear: 2024, financialYearEndMonth: 4, periodType: 'custom', periods: [] });
const medium = await acceptedStatement(10, 12, 'st-medium');
const statements = Array.from({ length: 10 }, (_, i) => ({ ...structuredClone(medium), id: `st-${i}` }));
const stored = {
  version: 2,
  clients: [{ ...client, sarsAccountEvidence: { schemaVersion: 1, activeStatementId: 'st-9', statements, yearEndControls: statements.map((s) => createDefaultYearEndControl(client, s.id)) } }],
  activeClientId: client.id,
  updatedAt: AT,
};
const text = JSON.stringify(stored);
console.log(`stored document: ${(text.length / 1024 / 1024).toFixed(1)} MB, ${statements.length} statements of ${medium.model.source.rows.length} rows`);
const loadTimes: Timing[] = [];
const parseTimes: Timing[] = [];
for (let run = 0; run <= loadRuns; run += 1) {
  const [parsed, parseMs] = await timed(() => JSON.parse(text));
  const [store, loadMs] = await timed(() => migrateVatWorkbookStore(parsed));
  if (store.clients[0]!.sarsAccountEvidence.statements.length !== 10) throw new Error('statements were dropped on load');
  if (run === 0) continue;
  parseTimes.push(parseMs);
  loadTimes.push(loadMs);
}
summary('parse of the stored text', parseTimes, 300);
summary('load through the migration (after parsing)', loadTimes, 300);
summary('parse and load together', parseTimes.map((t, i) => ({ wall: t.wall + loadTimes[i]!.wall, cpu: t.cpu + loadTimes[i]!.cpu })), 300);

const two = [0, 1].map((i) => ({ ...structuredClone(statement!), id: `st-${i}` }));
const paperClient = { ...client, sarsAccountEvidence: { schemaVersion: 1 as const, activeStatementId: 'st-1', statements: two, yearEndControls: two.map((s) => createDefaultYearEndControl(client, s.id)) } };
const buildTimes: Timing[] = [];
let size = 0;
for (let run = 0; run <= buildRuns; run += 1) {
  const [paper, ms] = await timed(() => buildWorkingPaperBytes(paperClient));
  size = paper.length;
  if (run > 0) buildTimes.push(ms);
}
console.log(`working paper: ${(size / 1024).toFixed(0)} KiB`);
summary('nine sheets with two statements', buildTimes, 3000);
