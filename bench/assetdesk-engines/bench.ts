// One financial year of assetdesk's engines over 5,000 generated assets across every
// class (take-ons, disposals, estimate changes, work in progress among them), as the
// depreciation page, the reports and the dashboard compute it: the depreciation
// schedule, a tax schedule row per asset in the year and the deferred tax of the year.
// Each figure is over the runs after a warm-up: the mean, median, fastest and slowest
// wall time, and the process's CPU time per run. Budget: under 300 ms per year.
// Usage: npx vite-node bench/assetdesk-engines/bench.ts [runs]
import { cpuUsage } from 'node:process';
import { buildDepreciationSchedule, scheduleAssets } from '../../apps/assetdesk/web/src/engine/depreciationSchedule.ts';
import { deferredTaxForYear } from '../../apps/assetdesk/web/src/engine/deferredTax.ts';
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { taxScheduleRow } from '../../apps/assetdesk/web/src/engine/taxAllowances.ts';
import type { Convention } from '../../apps/assetdesk/web/src/engine/bookDepreciation.ts';

const runs = Number(process.argv[2] ?? 20);
const MONTH = 2;
const YEAR = 2026;
const assets = generateAssets(5000, 20261215, MONTH);
// Deferred tax needs every asset confirmed, or it stops at the gate.
for (const asset of assets) if (!asset.taxTreatment) asset.noAllowanceDeclared = true;

function year(convention: Convention) {
  const schedule = buildDepreciationSchedule(assets, MONTH, YEAR, convention);
  const taxRows = scheduleAssets(assets, MONTH, YEAR).map((a) => taxScheduleRow(a, MONTH, YEAR));
  const deferred = deferredTaxForYear(assets, MONTH, YEAR, 27, null);
  return { schedule, taxRows, deferred };
}

function measure(convention: Convention) {
  for (let i = 0; i < 3; i++) year(convention);
  const times: number[] = [];
  const cpuStart = cpuUsage();
  let last: ReturnType<typeof year> | undefined;
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    last = year(convention);
    times.push(performance.now() - start);
  }
  const cpu = cpuUsage(cpuStart);
  times.sort((a, b) => a - b);
  const mean = times.reduce((s, t) => s + t, 0) / times.length;
  const ms = (t: number) => `${t.toFixed(1)} ms`;
  const rows = last!.schedule.groups.reduce((n, g) => n + g.rows.length, 0);
  console.log(
    `${convention}: ${rows} schedule rows, ${last!.taxRows.length} tax rows, ${last!.deferred.rows.length} deferred tax classes` +
      ` (gate ${last!.deferred.gate.blocked ? 'blocked' : 'open'})`,
  );
  console.log(
    `  per year: mean ${ms(mean)}, median ${ms(times[Math.floor(times.length / 2)]!)}, fastest ${ms(times[0]!)}, slowest ${ms(times.at(-1)!)};` +
      ` CPU ${ms((cpu.user + cpu.system) / 1000 / runs)}`,
  );
}

console.log(`assetdesk engines, ${assets.length} assets, FY${YEAR}, ${runs} runs`);
measure('Monthly');
measure('Daily');
