// Memory of each program's real window under Xvfb, holding a large but ordinary data set,
// on the screen it opens on and at its heaviest ordinary screens: PSS summed over the
// program and its WebKit helper processes, read once the window's processes have been
// still for a second, no sooner than 2.5 s after the screen was drawn. PSS shares a
// library's pages out among every process that maps it, so other WebKit windows lower
// the plain figure; as root each reading also gives the figure without their shares (the
// "quiet" figure), and the budgets are judged on it when every run has it.
// Budget: 400 MB at every screen. (The 250 MB budget of an idle window with no data is
// bench/shell-startup's, whose --pss reads it.)
// Usage: npx vite-node bench/screen-memory/run.ts [runs] [program ...]   (after ./tolvar build)
//   BENCH_SPLIT=1 also prints each process's share (first run) by kind of memory;
//   BENCH_SETTLE_MS sets the wait before each reading (default 2500).
import { copyFileSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { freshDir } from '../../e2e/lib/paths.ts';
import { probeReports, startWindow, windowArea, xdotool, type ProbeReport, type WindowRun } from '../../e2e/lib/window.ts';
// @ts-expect-error: a plain JavaScript module of the benchmarks
import { familyOf, pssMiB, quietPssMiB, settled } from '../lib/processes.mjs';
import { median } from '../lib/pageTiming.ts';
import { pageScript } from './pageHelpers.ts';
import type { Scenario } from './scenario.ts';
import { scenarios } from './scenarios.ts';

const SCREEN_BUDGET_MB = 400;
const MiB = 1.048576; // MB per MiB
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

const runs = Number(process.argv[2] ?? 3);
const chosen = process.argv.slice(3);
const unknown = chosen.filter((name) => !scenarios.some((s) => s.program === name));
if (unknown.length > 0) {
  console.error(`no walk for ${unknown.join(', ')}; known: ${scenarios.map((s) => s.program).join(', ')}`);
  process.exit(2);
}

interface Reading {
  name: string;
  pss: number;
  // Each process's share by its name: anonymous memory, mapped files, shared memory.
  split: Record<string, { pss: number; anon: number; file: number; shmem: number }>;
  quiet: number | null;
  busy: boolean;
  elements?: number;
  // What the step reported of its screen (rows drawn and the like).
  figures?: Record<string, unknown>;
}

// Waits for the report of step `index` (or the page's own start when index is -1);
// fails at once when the window has ended.
async function reportOf(run: WindowRun, record: string, index: number, ceilingMs = 600_000): Promise<ProbeReport> {
  const until = Date.now() + ceilingMs;
  for (;;) {
    if (run.process.exitCode !== null || run.process.signalCode !== null) {
      throw new Error(`the window ended (${run.process.exitCode ?? run.process.signalCode}) before step ${index} reported`);
    }
    const reports = probeReports(record);
    const failed = reports.find((r) => r.stage === 'failed');
    if (failed) throw new Error(`step ${String(failed.index)} failed in the page: ${String(failed.error)}`);
    const found = index < 0 ? reports.find((r) => r.stage === 'loaded') : reports.find((r) => r.stage === 'screen' && r.index === index);
    if (found) return found;
    if (Date.now() > until) throw new Error(`step ${index} gave no report within ${ceilingMs} ms`);
    await sleep(100);
  }
}

async function once(scenario: Scenario, round: number): Promise<Reading[]> {
  const dir = freshDir(`${scenario.program}-screen-memory`);
  await scenario.seed(join(dir, 'data'), dir);
  const probe = join(dir, 'probe.js');
  const record = join(dir, 'record.jsonl');
  writeFileSync(probe, pageScript(scenario.steps));
  const run = await startWindow(scenario.program, {
    dir,
    screen: { width: 1280, height: 900 },
    env: {
      TOLVAR_TEST_PAGE_SCRIPT: probe,
      TOLVAR_TEST_RECORD: record,
      TOLVAR_TEST_DIALOGS: JSON.stringify(scenario.dialogs?.(dir) ?? []),
    },
  });
  const pid = run.process.pid!;
  const readings: Reading[] = [];
  const read = async (name: string, elements?: number, figures?: Record<string, unknown>) => {
    // The window gives its freed heap back 1.5 s after its last answer (30 s in a program
    // that keeps it for its next command).
    await sleep(Number(process.env.BENCH_SETTLE_MS ?? 2500));
    const busy = !(await settled(pid));
    const split = {};
    readings.push({ name, pss: pssMiB(pid, split), split, quiet: quietPssMiB(familyOf(pid), run.xvfb.pid), busy, elements, figures });
  };
  try {
    await run.waitForFile(run.readyFile, 120_000);
    const steps = Number((await reportOf(run, record, -1)).steps);
    const area = await windowArea(run.display, scenario.title);
    // No window manager: a click on the window's bottom right corner, where no program
    // draws a control, gives it the keyboard.
    xdotool(run.display, 'mousemove', String(area.x + area.width - 3), String(area.y + area.height - 3), 'click', '1');
    await read('first screen');
    for (let index = 0; index < steps; index++) {
      xdotool(run.display, 'key', 'F6');
      const shown = await reportOf(run, record, index);
      const { stage, index: _, name, elements, ...figures } = shown;
      await read(String(name), Number(elements), figures);
    }
    const shot = join(tmpdir(), `screen-memory-${scenario.program}-${round}.png`);
    copyFileSync(run.screenshot('last'), shot);
  } finally {
    await run.stop();
  }
  return readings;
}

const mb = (mib: number) => `${(mib * MiB).toFixed(0)} MB`;
console.log(`Window memory under Xvfb (1280 × 900), ${runs} run(s) each, median; load average at the start ${loadavg().map((l) => l.toFixed(2)).join(' ')}`);
const verdicts: string[] = [];
for (const scenario of scenarios.filter((s) => chosen.length === 0 || chosen.includes(s.program))) {
  const results: Reading[][] = [];
  for (let round = 0; round < runs; round++) results.push(await once(scenario, round));
  console.log(`${scenario.program} (last screenshot ${join(tmpdir(), `screen-memory-${scenario.program}-${runs - 1}.png`)})`);
  let worstScreen = 0;
  for (const [i, { name }] of results[0]!.entries()) {
    const plain = median(results.map((r) => r[i]!.pss));
    const quietAll = results.every((r) => r[i]!.quiet !== null);
    const judged = quietAll ? median(results.map((r) => r[i]!.quiet as number)) : plain;
    worstScreen = Math.max(worstScreen, judged);
    const busy = results.some((r) => r[i]!.busy) ? ', read while still busy after 120 s' : '';
    const figures = Object.entries(results[0]![i]!.figures ?? {}).map(([key, value]) => `, ${key} ${String(value)}`).join('');
    const elements = results[0]![i]!.elements ? `, ${results[0]![i]!.elements} elements` : '';
    console.log(
      `  ${name.padEnd(44)} ${mb(judged).padStart(7)}${quietAll ? ` (plain PSS ${mb(plain)})` : ' (plain PSS)'}${elements}${figures}${busy}; budget ${SCREEN_BUDGET_MB} MB: ${judged * MiB <= SCREEN_BUDGET_MB ? 'met' : 'MISSED'}`,
    );
    if (process.env.BENCH_SPLIT) {
      for (const [processName, share] of Object.entries(results[0]![i]!.split)) {
        console.log(`      ${processName.padEnd(22)} ${share.pss.toFixed(1)} MiB: anonymous ${share.anon.toFixed(1)}, files ${share.file.toFixed(1)}, shared ${share.shmem.toFixed(1)}`);
      }
    }
  }
  verdicts.push(`${scenario.program} heaviest ${mb(worstScreen)} ${worstScreen * MiB <= SCREEN_BUDGET_MB ? 'met' : 'MISSED'}`);
}
console.log(`Summary: ${verdicts.join('; ')}`);
