// Register Health and the asset list's carrying amounts over 5,000 generated assets,
// as the header line and the asset list compute them whenever the register changes.
// Figures over the runs after a warm-up: mean, median, fastest and slowest wall time.
// Budget: under 200 ms.
// Usage: npx vite-node bench/assetdesk-health/bench.ts [runs]
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { evaluateRegisterHealth, healthStatusText } from '../../apps/assetdesk/web/src/health/registerHealth.ts';
import { listCarryingAmount } from '../../apps/assetdesk/web/src/assets/assetList.ts';

const runs = Number(process.argv[2] ?? 20);
const MONTH = 2;
const YEAR = 2026;
const assets = generateAssets(5000, 20261215, MONTH);

function once() {
  const health = evaluateRegisterHealth(assets, { isFarmingEntity: false, fyEndMonth: MONTH, reportFyYear: YEAR, convention: 'Monthly' });
  let listed = 0;
  for (const asset of assets) if (listCarryingAmount(asset, MONTH, YEAR, 'Monthly') !== null) listed++;
  return { health, listed };
}

for (let i = 0; i < 3; i++) once();
const times: number[] = [];
let last: ReturnType<typeof once> | undefined;
for (let i = 0; i < runs; i++) {
  const start = performance.now();
  last = once();
  times.push(performance.now() - start);
}
times.sort((a, b) => a - b);
const ms = (t: number) => `${t.toFixed(1)} ms`;
const mean = times.reduce((s, t) => s + t, 0) / times.length;
console.log(`5,000 assets: ${healthStatusText(last!.health)}; ${last!.listed} carrying amounts listed`);
console.log(`  health + list amounts: mean ${ms(mean)}, median ${ms(times[Math.floor(times.length / 2)]!)}, fastest ${ms(times[0]!)}, slowest ${ms(times.at(-1)!)} (budget 200 ms)`);
