// Time of vatdesk's engines and working paper for a large client: 24 periods, each
// with 3 VAT201 sources (two superseded), 20 books adjustments and 50 reconciling
// items, and 40 annual reconciling items.
//   - one full recompute, as the shell makes it on every change: the year summary, the
//     computed copy of every period and the annual result (budget under 10 ms);
//   - the build of the working paper's sheets 1-7 to .xlsx bytes (budget under 2 s).
// Each figure is the median over the runs after a warm-up, with the fastest and slowest
// run and the process's CPU time per run (not inflated by waiting for a busy core).
// Usage: npx vite-node bench/vatdesk-engine/bench.ts [recompute runs] [build runs]
import { cpuUsage } from 'node:process';
import { computeAnnualReconciliation } from '../../apps/vatdesk/web/src/engine/annual.ts';
import { createAnnualReconcilingItem } from '../../apps/vatdesk/web/src/engine/annualRecord.ts';
import { summariseVatYear, withComputation } from '../../apps/vatdesk/web/src/engine/monthly.ts';
import { createBooksAdjustment, createEmptyVat201Values, createReconItem, createVatClient, createVatPeriod } from '../../apps/vatdesk/web/src/store/factories.ts';
import { monthlyPeriodCodes } from '../../apps/vatdesk/web/src/store/periods.ts';
import type { Vat201Source, VatClient, VatPeriod } from '../../apps/vatdesk/web/src/store/records.ts';
import { VAT201_BOX_FIELD_NAMES } from '../../apps/vatdesk/web/src/store/records.ts';
import { buildWorkingPaperBytes } from '../../apps/vatdesk/web/src/workingPaper/build.ts';

const recomputeRuns = Number(process.argv[2] ?? 200);
const buildRuns = Number(process.argv[3] ?? 10);
const T = '2026-03-01T08:00:00.000Z';

function largePeriod(code: string, index: number): VatPeriod {
  const period = createVatPeriod(code, 'monthly');
  const values = createEmptyVat201Values();
  VAT201_BOX_FIELD_NAMES.forEach((field, i) => {
    values[field] = (index * 31 + i) * 10.25;
  });
  values.totalOutputTaxBox13 = 15000 + index;
  values.totalInputTaxBox19 = 9000 + index;
  values.vatPayableRefundableBox20 = 6000;
  values.taxPeriod = code;
  const sources: Vat201Source[] = [0, 1, 2].map((n) => ({
    id: `src-${code}-${n}`,
    sourceFileName: `${code}-${n}.pdf`,
    sourceVatNumber: '4123456789',
    sourcePeriod: code,
    importedAt: T,
    parsedValues: values,
    parserWarnings: ['Could not parse box 14 from VAT201.', 'Could not parse box 15A from VAT201.'],
    parserConfidence: 'low',
    actionBy: 'A. Preparer',
    acceptedVatNumberMismatch: false,
    acceptedPeriodMismatch: false,
    acceptedWarnings: ['Could not parse box 14 from VAT201.'],
    acceptedAt: T,
    active: n === 2,
    supersededAt: n === 2 ? null : T,
    supersededBySourceId: n === 2 ? null : `src-${code}-${n + 1}`,
    replacementReason: n === 2 ? null : 'Amended return',
  }));
  return {
    ...period,
    vat201Imported: true,
    vat201: values,
    vat201SourceFileName: `${code}-2.pdf`,
    vat201ImportWarnings: sources[2]!.parserWarnings,
    vat201ActiveSourceId: sources[2]!.id,
    vat201Sources: sources,
    vat201ManualOverrides: sources.map((source, n) => ({
      id: `ovr-${code}-${n}`,
      sourceId: source.id,
      field: 'capitalGoodsInputBox14',
      originalValue: null,
      currentValue: values.capitalGoodsInputBox14 as number,
      reason: 'Read from the PDF',
      changedAt: T,
      actionBy: 'A. Preparer',
    })),
    books: {
      ...period.books,
      booksOutputVat: 14000,
      booksInputVat: 9500,
      adjustments: Array.from({ length: 20 }, (_, n) =>
        createBooksAdjustment({ component: n % 2 ? 'output' : 'input', classification: 'other_adjustment', amount: 12.5 + n, reason: 'Accrual', createdAt: T }),
      ),
    },
    reconItems: Array.from({ length: 50 }, (_, n) =>
      createReconItem(code, { area: (['output', 'input', 'diesel', 'other'] as const)[n % 4], amount: n - 20.5, description: `Item ${n}`, resolved: n % 3 === 0, sourceReference: `REF-${n}`, createdAt: T }),
    ),
  };
}

function largeClient(): VatClient {
  const codes = [...monthlyPeriodCodes(2025, 2), ...monthlyPeriodCodes(2026, 2)];
  const client = createVatClient({ clientName: 'Bench Trading', vatNumber: '4123456789', financialYear: 2026, financialYearEndMonth: 2, periodType: 'monthly', periods: codes.map(largePeriod), updatedAt: T });
  client.annualReconciliation.reconcilingItems = Array.from({ length: 40 }, (_, n) =>
    createAnnualReconcilingItem({ component: ['sales', 'standard_rated_sales', 'output_vat', 'input_vat', 'other'][n % 5], amount: 100 + n, description: `Annual ${n}`, reason: 'Cut-off', resolved: n % 2 === 0, evidenceReference: `EV-${n}`, createdAt: T }),
  );
  return client;
}

function recompute(client: VatClient) {
  const summary = summariseVatYear(client.periods, client.vatNumber);
  const periods = client.periods.map((period) => withComputation(period, client.vatNumber));
  const annual = computeAnnualReconciliation(client);
  return summary.reviewWarnings.length + periods.length + annual.remainingSteps.length;
}

async function time(runs: number, warmUp: number, run: () => unknown | Promise<unknown>) {
  for (let i = 0; i < warmUp; i += 1) await run();
  const walls: number[] = [];
  const cpuStart = cpuUsage();
  for (let i = 0; i < runs; i += 1) {
    const start = performance.now();
    await run();
    walls.push(performance.now() - start);
  }
  const cpu = cpuUsage(cpuStart);
  walls.sort((a, b) => a - b);
  return { median: walls[Math.floor(walls.length / 2)]!, fastest: walls[0]!, slowest: walls[walls.length - 1]!, cpu: (cpu.user + cpu.system) / 1000 / runs };
}

const client = largeClient();
const ms = (value: number) => `${value.toFixed(2)} ms`;
const r = await time(recomputeRuns, 20, () => recompute(client));
console.log(`full recompute (24 periods, 3 sources, 20 adjustments, 50 items each; 40 annual items), ${recomputeRuns} runs:`);
console.log(`  median ${ms(r.median)}, fastest ${ms(r.fastest)}, slowest ${ms(r.slowest)}, CPU ${ms(r.cpu)} per run (budget 10 ms)`);
let bytes = 0;
const b = await time(buildRuns, 2, async () => {
  bytes = (await buildWorkingPaperBytes(client)).length;
});
console.log(`working paper sheets 1-7 to .xlsx bytes (${(bytes / 1024).toFixed(0)} KiB), ${buildRuns} runs:`);
console.log(`  median ${ms(b.median)}, fastest ${ms(b.fastest)}, slowest ${ms(b.slowest)}, CPU ${ms(b.cpu)} per run (budget 2000 ms)`);
