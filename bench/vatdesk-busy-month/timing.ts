// Times the working paper of a client to .xlsx bytes: a warm-up build, then `runs` builds,
// each with its wall time and the process's CPU time (not inflated by waiting for a busy core).
import { cpuUsage } from 'node:process';
import type { VatClient } from '../../apps/vatdesk/web/src/store/records.ts';
import { buildWorkingPaperBytes } from '../../apps/vatdesk/web/src/workingPaper/build.ts';

export interface BuildTimes {
  /** Milliseconds of each run, fastest first. */
  times: number[];
  medianMs: number;
  medianCpuMs: number;
  bytes: number;
}

const median = (list: number[]) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]!;

export async function timeWorkingPaper(client: VatClient, runs: number, now: Date): Promise<BuildTimes> {
  await buildWorkingPaperBytes(client, { now });
  const times: number[] = [];
  const cpu: number[] = [];
  let bytes = 0;
  for (let run = 0; run < runs; run += 1) {
    const startCpu = cpuUsage();
    const start = performance.now();
    bytes = (await buildWorkingPaperBytes(client, { now })).length;
    times.push(performance.now() - start);
    const used = cpuUsage(startCpu);
    cpu.push((used.user + used.system) / 1000);
  }
  return { times: [...times].sort((a, b) => a - b), medianMs: median(times), medianCpuMs: median(cpu), bytes };
}
