// toolhub's browser and window tests: an "installation" folder with a copy of a
// toolhub binary and small stand-in programs beside it, and what the stand-ins
// record when started (that they ran, their working folder, where their standard
// streams go, their parent process).
import { execFileSync } from 'node:child_process';
import { chmodSync, copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { freshDir, programPath } from './paths';
import { isRunning } from './processes';

export const STEMS = ['assetdesk', 'leasedesk', 'taxdesk', 'scrubber', 'vatdesk', 'fuelbook'] as const;
export type Stem = (typeof STEMS)[number];

export const LABEL_OF: Record<Stem, string> = {
  assetdesk: 'Assetdesk',
  leasedesk: 'Leasedesk',
  taxdesk: 'Taxdesk',
  scrubber: 'Scrubber',
  vatdesk: 'Vatdesk',
  fuelbook: 'Fuelbook',
};

export interface StandinRecord {
  ran: boolean;
  cwd: string;
  stdin: string;
  stdout: string;
  stderr: string;
  ppid: number;
  argc: number;
  pid: number;
}

export interface Install {
  root: string;
  /** The folder with the toolhub copy and the stand-ins. */
  folder: string;
  /** Where the stand-ins write their records ($TOOLHUB_STANDIN_LOG). */
  logs: string;
  /** The toolhub copy to run. */
  executable: string;
  env: NodeJS.ProcessEnv;
  notFound(stem: Stem): string;
  /** The records written so far, by stand-in name. */
  records(): Array<StandinRecord & { name: string }>;
  waitForRecords(count: number, ms?: number): Promise<Array<StandinRecord & { name: string }>>;
  /** Stops every stand-in that is still running and removes the folder. */
  remove(): void;
}

// A stand-in: records itself, then stays running (so a test can see that it
// outlives toolhub) until it is stopped (remove() does) or ten minutes have passed:
// on a loaded machine the window test's starts and its check that they outlive the
// window can be more than a minute apart.
function standinScript(name: string): string {
  return [
    '#!/bin/sh',
    `log="$TOOLHUB_STANDIN_LOG/${name}.$$"`,
    'in=$(readlink /proc/$$/fd/0); out=$(readlink /proc/$$/fd/1); err=$(readlink /proc/$$/fd/2)',
    'ppid=$(awk \'{print $4}\' /proc/$$/stat)',
    '{ echo ran; pwd; echo "$in"; echo "$out"; echo "$err"; echo "$ppid"; echo "$#"; } > "$log.tmp"',
    'mv "$log.tmp" "$log"',
    'exec sleep 600',
    '',
  ].join('\n');
}

/**
 * Lays out an installation: a copy of build/bin/<binary> (toolhub or
 * toolhub-testhost) and stand-ins for `present`. `broken` stems get something that
 * is not an executable file under their name (a folder, or a file without
 * execute permission).
 */
export function layInstall(
  binary: 'toolhub' | 'toolhub-testhost',
  present: readonly Stem[],
  broken: Partial<Record<Stem, 'folder' | 'not-executable'>> = {},
): Install {
  const root = freshDir('toolhub-install');
  const folder = join(root, 'Tolvar Tools');
  const logs = join(root, 'logs');
  mkdirSync(folder, { recursive: true });
  mkdirSync(logs, { recursive: true });
  const executable = join(folder, binary);
  copyFileSync(programPath(binary), executable);
  chmodSync(executable, 0o755);
  for (const stem of present) {
    writeFileSync(join(folder, stem), standinScript(stem));
    chmodSync(join(folder, stem), 0o755);
  }
  for (const [stem, kind] of Object.entries(broken)) {
    if (kind === 'folder') mkdirSync(join(folder, stem));
    else writeFileSync(join(folder, stem), standinScript(stem), { mode: 0o644 });
  }
  const install: Install = {
    root,
    folder,
    logs,
    executable,
    env: { TOOLHUB_STANDIN_LOG: logs },
    notFound: (stem) =>
      `Could not find ${LABEL_OF[stem]} at '${join(folder, stem)}'. Reinstall or rebuild the complete Tolvar Tools suite.`,
    records() {
      return readdirSync(logs)
        .filter((f) => !f.endsWith('.tmp'))
        .sort()
        .map((file) => {
          const [name, pid] = file.split('.');
          const lines = readFileSync(join(logs, file), 'utf8').split('\n');
          return {
            name: name ?? '',
            pid: Number(pid),
            ran: lines[0] === 'ran',
            cwd: lines[1] ?? '',
            stdin: lines[2] ?? '',
            stdout: lines[3] ?? '',
            stderr: lines[4] ?? '',
            ppid: Number(lines[5]),
            argc: Number(lines[6]),
          };
        });
    },
    async waitForRecords(count, ms = 10_000) {
      const until = Date.now() + ms;
      for (;;) {
        const found = install.records();
        if (found.length >= count || Date.now() > until) return found;
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    remove() {
      for (const record of install.records()) {
        if (isRunning(record.pid)) {
          try {
            process.kill(record.pid, 'SIGTERM');
          } catch {
            // already gone
          }
        }
      }
      rmSync(root, { recursive: true, force: true });
    },
  };
  return install;
}

/** Whether the system has its own copy of a font family (then a rendering proves nothing). */
export function systemHasFont(family: string): boolean {
  try {
    return execFileSync('fc-list', [':', 'family'], { encoding: 'utf8' }).toLowerCase().includes(family.toLowerCase());
  } catch {
    return false;
  }
}

/**
 * The width of the second blob of dark ink in a band of a PNG, where runs of dark
 * columns closer than `gap` pixels form one blob: in the header the first blob is
 * the brand mark, the second the name "Tolvar Tools". Used to compare how wide the
 * name is drawn in the window and in Chromium with and without the embedded face.
 */
export function inkRunAfterMark(png: string, band: { x: number; y: number; width: number; height: number }, gap = 10): number {
  const raw = execFileSync(
    'convert',
    [png, '-crop', `${band.width}x${band.height}+${band.x}+${band.y}`, '+repage', '-colorspace', 'Gray', '-depth', '8', 'gray:-'],
    { maxBuffer: 64 * 1024 * 1024 },
  );
  const blobs: Array<[number, number]> = [];
  for (let x = 0; x < band.width; x++) {
    let dark = false;
    for (let y = 0; y < band.height && !dark; y++) dark = raw[y * band.width + x]! < 110;
    if (!dark) continue;
    const last = blobs[blobs.length - 1];
    if (last && x - last[1] <= gap) last[1] = x;
    else blobs.push([x, x]);
  }
  const name = blobs[1];
  return name ? name[1] - name[0] + 1 : 0;
}
