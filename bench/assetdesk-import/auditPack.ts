// Building the audit pack of a 5,000-asset register (or the count given): gathering the data, writing the
// styled workbook and fixing its drawing parts. Each figure is over the runs after a
// warm-up: mean, median, fastest and slowest wall time, and the median processor time.
// Budget: under 8 s.
// Usage: npx vite-node bench/assetdesk-import/auditPack.ts [runs] [assets]
import { loadavg } from 'node:os';
import { buildAuditPackData } from '../../apps/assetdesk/web/src/auditPack/auditPackData.ts';
import { auditPackBytes } from '../../apps/assetdesk/web/src/auditPack/auditPackWorkbook.ts';
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { normaliseRegister } from '../../apps/assetdesk/web/src/model/register.ts';

const runs = Number(process.argv[2] ?? 3);
const register = normaliseRegister({
  fyEndMonth: 2,
  taxRate: 27,
  registerSettings: { companyName: 'Bench Holdings (Pty) Ltd' },
  assets: generateAssets(Number(process.argv[3] ?? 5000), 20261215, 2),
});

async function once() {
  const cpu = process.cpuUsage();
  const start = performance.now();
  const data = buildAuditPackData(register, 2026, { generatedAt: '2026-03-01T00:00:00Z', appVersion: '0.2.1' });
  const bytes = await auditPackBytes(data);
  const used = process.cpuUsage(cpu);
  return { ms: performance.now() - start, cpuMs: (used.user + used.system) / 1000, size: bytes.length, rows: data.counts.onScheduleThisYear };
}

await once();
const times: number[] = [];
const cpus: number[] = [];
let last = { size: 0, rows: 0 };
for (let i = 0; i < runs; i++) {
  const run = await once();
  times.push(run.ms);
  cpus.push(run.cpuMs);
  last = run;
}
times.sort((a, b) => a - b);
const mean = times.reduce((s, t) => s + t, 0) / times.length;
const load = loadavg().map((l) => l.toFixed(2)).join(' ');
console.log(
  `audit pack of ${register.assets.length} assets (${last.rows} on the schedule, ${(last.size / 1024).toFixed(0)} KiB): mean ${mean.toFixed(0)} ms, median ${times[Math.floor(times.length / 2)]!.toFixed(0)} ms, fastest ${times[0]!.toFixed(0)} ms, slowest ${times.at(-1)!.toFixed(0)} ms over ${runs} runs (budget 8000 ms); CPU time median ${[...cpus].sort((a, b) => a - b)[Math.floor(cpus.length / 2)]!.toFixed(0)} ms (a busy machine inflates it less); load average ${load}`,
);
