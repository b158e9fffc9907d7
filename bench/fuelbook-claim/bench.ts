// Time per computation of fuelbook's claim engine as the screens run it on every change
// of the company document: buildClaimWorkspace (claim summary, audit issues, VAT201
// review, export scopes) plus computeNextAction, for
//   - a month: 1,500 issues with 1,500 reviews and 8 tank weeks (February 2027, two tanks;
//     budget 150 ms);
//   - a year: twelve such months, the selected one March.
// Each run works on a fresh copy of the document, as a change makes one, so nothing
// cached from the previous run is reused. Mean wall time after a warm-up with the median,
// fastest and slowest run, and the process's CPU time per run.
// Usage: npx vite-node bench/fuelbook-claim/bench.ts
import { loadavg } from 'node:os';
import { buildClaimWorkspace } from '../../apps/fuelbook/web/src/lib/claim/claimWorkspace.ts';
import { computeNextAction } from '../../apps/fuelbook/web/src/lib/claim/nextAction.ts';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document.ts';
import { busyFarm } from './claimDocuments.ts';

const NOW = '2026-04-03T08:00:00.000Z';

function measure(name: string, doc: DieselDocument, runs: number, warmUp: number, budget: string): void {
  const once = () => {
    const changed = { ...doc };
    buildClaimWorkspace(changed, { generatedAt: NOW });
    return computeNextAction(changed, { now: NOW });
  };
  for (let i = 0; i < warmUp; i++) once();
  const times: number[] = [];
  const cpuStart = process.cpuUsage();
  const start = performance.now();
  let state = once();
  for (let i = 0; i < runs; i++) {
    const began = performance.now();
    state = once();
    times.push(performance.now() - began);
  }
  const mean = (performance.now() - start) / (runs + 1);
  const cpu = process.cpuUsage(cpuStart);
  times.sort((a, b) => a - b);
  const s = state.summary;
  console.log(
    `${name}: ${doc.movements.length} movements, ${doc.eligibilityReviewEvents.length} reviews, ${doc.tankWeeks.length} tank weeks; ` +
      `period ${s.periodLabel}: ${s.eligibilityReview.lines.length} issues, action ${state.action.id}`,
  );
  console.log(
    `  ${mean.toFixed(1)} ms per computation (median ${times[Math.floor(runs / 2)].toFixed(1)}, fastest ${times[0].toFixed(1)}, ` +
      `slowest ${times[runs - 1].toFixed(1)}; CPU ${((cpu.user + cpu.system) / 1000 / (runs + 1)).toFixed(1)} ms per computation; budget ${budget})`,
  );
}

console.log(`machine load average (1 min) at the start: ${loadavg()[0].toFixed(1)}`);
const month = busyFarm(1, 2027, 2);
measure('month', month, 20, 3, '150 ms');
const year = busyFarm(12);
measure('year', year, 5, 1, 'none set');
