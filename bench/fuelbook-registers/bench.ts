// Time of the register analytics the Assets and Activities pages compute on every
// change of the document or the scope: buildRegisterAnalytics on a year of a busy farm
// (3,000 effective issues over 40 machines and 20 activity codes, a fifth of them
// direct fills, weekly sheets with their capture rows, July 2026 selected), once for the
// selected period and once for all history. Budget: under 100 ms each.
// Each run works on a fresh copy of the document, as a change makes one. Mean wall time
// after a warm-up with the median, fastest and slowest run, and the machine's load.
// Usage: npx vite-node bench/fuelbook-registers/bench.ts
import { execFileSync } from 'node:child_process';
import { buildRegisterAnalytics, type ReportingScope } from '../../apps/fuelbook/web/src/features/registers/registerAnalytics.ts';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { busyYear, NOW } from './busyYear.ts';

function measure(doc: DieselDocument, scope: ReportingScope, runs: number, warmUp: number): void {
  const once = () => buildRegisterAnalytics({ ...doc }, scope, { now: NOW });
  for (let i = 0; i < warmUp; i++) once();
  const times: number[] = [];
  let result = once();
  for (let i = 0; i < runs; i++) {
    const began = performance.now();
    result = once();
    times.push(performance.now() - began);
  }
  const mean = times.reduce((a, b) => a + b, 0) / runs;
  times.sort((a, b) => a - b);
  console.log(
    `${scope}: ${result.totals.issueCount} issues in scope, ${result.assets.length} machines, ${result.activities.length} activity groups: ` +
      `${mean.toFixed(1)} ms per computation (median ${times[Math.floor(runs / 2)].toFixed(1)}, fastest ${times[0].toFixed(1)}, ` +
      `slowest ${times[runs - 1].toFixed(1)}; budget 100 ms)`,
  );
}

export {};
const uptime = () => execFileSync('uptime', { encoding: 'utf8' }).trim();
console.log(`uptime at the start: ${uptime()}`);
const doc = busyYear(3_000, 40, 20);
console.log(`document: ${doc.movements.length} movements, ${doc.captureRows.length} capture rows, ${doc.sheets.length} sheets`);
measure(doc, 'selected_period', 40, 10);
measure(doc, 'all_history', 40, 10);
console.log(`uptime at the end: ${uptime()}`);
