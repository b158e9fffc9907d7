// Starts a program's real window on an X server of its own (Xvfb picks a free
// display), with its own home and data folder, so window tests run in parallel.
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import { patience } from './patience';
import { freshDir, programPath } from './paths';

export interface WindowRun {
  dir: string;
  display: string;
  process: ChildProcess;
  xvfb: ChildProcess;
  readyFile: string;
  // Waits until `path` exists (the program writes it), or fails after `ms` (scaled
  // by the machine's slowness, patience.ts).
  waitForFile(path: string, ms?: number): Promise<void>;
  // A PNG of the whole screen; returns its path.
  screenshot(name: string): string;
  // The output of an X client (xwininfo, xprop) run against this window's display.
  x(tool: string, args: string[]): string;
  // Ends the program and its X server; removes the folder unless `keep`.
  stop(options?: { keep?: boolean }): Promise<void>;
}

// Every program and X server a test started and has not stopped yet. When the test
// process ends (a failed or interrupted test included), each is ended: the program's
// whole process group, so WebKit's helper processes go with it.
const live = new Set<ChildProcess>();
process.once('exit', () => {
  for (const p of live) killGroup(p, 'SIGKILL');
});

function killGroup(p: ChildProcess, signal: NodeJS.Signals): void {
  if (p.pid === undefined) return;
  try {
    process.kill(-p.pid, signal);
  } catch {
    // the group has already ended
  }
}

function running(p: ChildProcess): boolean {
  return p.exitCode === null && p.signalCode === null;
}

// Sends SIGTERM to `p`'s process group and waits for `p` to end; SIGKILL after five
// seconds.
async function endGroup(p: ChildProcess): Promise<void> {
  if (running(p)) {
    const exited = new Promise((resolve) => p.once('exit', resolve));
    killGroup(p, 'SIGTERM');
    const timer = setTimeout(() => killGroup(p, 'SIGKILL'), 5_000);
    await exited;
    clearTimeout(timer);
  }
  // Helpers left in the group after their parent ended.
  killGroup(p, 'SIGKILL');
  live.delete(p);
}

async function startXvfb(width: number, height: number): Promise<{ display: string; xvfb: ChildProcess }> {
  // -displayfd: Xvfb writes its display number once it accepts connections.
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
    detached: true,
  });
  live.add(xvfb);
  const display = await new Promise<string>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('Xvfb did not start')), patience(10_000));
    (xvfb.stdio[3] as NodeJS.ReadableStream).once('data', (data) => {
      clearTimeout(timer);
      resolve(`:${String(data).trim()}`);
    });
    xvfb.once('exit', (code) => reject(new Error(`Xvfb exited with ${code}`)));
  }).catch(async (error: unknown) => {
    await endGroup(xvfb);
    throw error;
  });
  return { display, xvfb };
}

export interface WindowOptions {
  env?: NodeJS.ProcessEnv;
  screen?: { width: number; height: number };
  // Reuse the home and data folder of an earlier run (kept by stop({ keep: true })).
  dir?: string;
  // Run this copy of the executable instead of build/bin's (e.g. one laid in a
  // temporary folder beside stand-in programs).
  executable?: string;
  // A command that runs the executable (e.g. ['unshare', '--net'] for no network).
  wrap?: string[];
}

export async function startWindow(program: string, options: WindowOptions = {}): Promise<WindowRun> {
  const { env = {}, screen = { width: 1280, height: 800 } } = options;
  const dir = options.dir ?? freshDir(`${program}-window`);
  const { display, xvfb } = await startXvfb(screen.width, screen.height);
  // A folder kept from an earlier run still holds that run's ready file.
  const readyFile = join(dir, 'ready');
  rmSync(readyFile, { force: true });
  const argv = [...(options.wrap ?? []), options.executable ?? programPath(program)];
  const child = spawn(argv[0]!, argv.slice(1), {
    stdio: ['ignore', 'ignore', 'pipe'],
    // Its own process group: stopping it ends WebKit's helper processes too.
    detached: true,
    env: { ...process.env, DISPLAY: display, HOME: dir, XDG_DATA_HOME: join(dir, 'data'), TOLVAR_READY_FILE: readyFile, ...env },
  });
  live.add(child);
  let stderr = '';
  child.stderr!.on('data', (d) => (stderr += String(d)));
  const run: WindowRun = {
    dir,
    display,
    process: child,
    xvfb,
    readyFile,
    // A loaded machine can take WebKit half a minute to start its helper processes.
    async waitForFile(path, ceiling = 45_000) {
      const ms = patience(ceiling);
      const until = Date.now() + ms;
      while (!existsSync(path)) {
        if (child.exitCode !== null) throw new Error(`${program} exited with ${child.exitCode}: ${stderr}`);
        if (Date.now() > until) throw new Error(`${path} did not appear within ${ms} ms; stderr: ${stderr}`);
        await new Promise((r) => setTimeout(r, 50));
      }
    },
    screenshot(name) {
      const file = join(dir, `${name}.png`);
      execFileSync('import', ['-display', display, '-window', 'root', file]);
      return file;
    },
    x(tool, args) {
      return String(execFileSync(tool, ['-display', display, ...args]));
    },
    async stop({ keep = false } = {}) {
      for (const p of [child, xvfb]) await endGroup(p);
      // WebKit's helper processes can still be writing their caches for a moment after
      // the program ends: retry until the folder is left alone.
      if (!keep) rmSync(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
  return run;
}

// Standard deviation of the grey levels in the central half of an image: about 0
// for a blank (one-colour) area, well above it for a drawn page.
export function centreSpread(png: string): number {
  const out = execFileSync('convert', [png, '-gravity', 'center', '-crop', '50%x50%+0+0', '+repage', '-colorspace', 'Gray',
    '-format', '%[fx:standard_deviation]', 'info:']);
  return Number(String(out).trim());
}

// A window's place on its X server, in screen pixels.
export interface WindowArea {
  x: number;
  y: number;
  width: number;
  height: number;
}

export function xdotool(display: string, ...args: string[]): string {
  return execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
}

// Waits (up to 45 seconds, scaled by the machine's slowness, as for the ready file)
// for the window titled exactly `title` and gives its area. On two busy cores the
// window's first mapping can come well after the page has loaded.
export async function windowArea(display: string, title: string): Promise<WindowArea> {
  const until = Date.now() + patience(45_000);
  let last = 'no window has that title';
  for (;;) {
    try {
      const id = xdotool(display, 'search', '--name', `^${title}$`).trim().split('\n')[0];
      if (id) {
        const shell = xdotool(display, 'getwindowgeometry', '--shell', id);
        const field = (key: string) => Number(shell.match(new RegExp(`^${key}=(\\d+)$`, 'm'))?.[1]);
        return { x: field('X'), y: field('Y'), width: field('WIDTH'), height: field('HEIGHT') };
      }
    } catch (error) {
      // not mapped yet
      last = String((error as Error).message).split('\n')[0];
    }
    if (Date.now() > until) throw new Error(`the ${title} window did not appear (${last})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// What a program's main window says of itself on the X server: its size and place,
// its smallest size and its role. Every program's window test compares it with one
// record, so one change of the window configuration shows in one line.
export interface WindowIdentity {
  width: number;
  height: number;
  left: number;
  top: number;
  minWidth: number;
  minHeight: number;
  role: string;
}

export function windowIdentity(run: WindowRun, title: string): WindowIdentity {
  const info = run.x('xwininfo', ['-name', title]);
  const hints = run.x('xprop', ['-name', title, 'WM_NORMAL_HINTS', 'WM_WINDOW_ROLE']);
  const number = (text: string, pattern: RegExp) => Number(text.match(pattern)?.[1] ?? NaN);
  const minimum = hints.match(/program specified minimum size: (\d+) by (\d+)/);
  return {
    width: number(info, /^\s*Width: (\d+)$/m),
    height: number(info, /^\s*Height: (\d+)$/m),
    left: number(info, /Absolute upper-left X:\s+(-?\d+)$/m),
    top: number(info, /Absolute upper-left Y:\s+(-?\d+)$/m),
    minWidth: Number(minimum?.[1] ?? NaN),
    minHeight: Number(minimum?.[2] ?? NaN),
    role: hints.match(/WM_WINDOW_ROLE\(STRING\) = "([^"]*)"/)?.[1] ?? '',
  };
}

// The programs' main window on a 1280 x 900 screen: 1200 x 800, centred, never
// below 900 x 600. On a shorter screen the window keeps its size; its top moves.
export function mainWindow(screen: { width: number; height: number }): WindowIdentity {
  return {
    width: 1200,
    height: 800,
    left: Math.round((screen.width - 1200) / 2),
    top: Math.max(0, Math.round((screen.height - 800) / 2)),
    minWidth: 900,
    minHeight: 600,
    role: 'main',
  };
}

// Waits until the window's centre holds a drawn page rather than one colour, and
// gives the last screenshot's path.
export async function waitForDrawnPage(run: WindowRun, threshold = 0.02, attempts = 50): Promise<string> {
  let shot = '';
  for (let i = 0; i < attempts; i++) {
    shot = run.screenshot(`page-${i}`);
    if (centreSpread(shot) > threshold) return shot;
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`the page was not drawn: the window's centre stayed one colour (${shot})`);
}

/** A probe's report in the real window: its stage and what it found. */
export type ProbeReport = { stage: string; [key: string]: unknown };

/** The reports a probe sent through alert(), in order, from the window's record file;
 * a message that is not a report (the page's own alert text) is passed over. */
export function probeReports(record: string): ProbeReport[] {
  if (!existsSync(record)) return [];
  return readFileSync(record, 'utf8')
    .trim()
    .split('\n')
    .filter(Boolean)
    .map((line) => JSON.parse(line))
    .filter((entry) => entry.kind === 'message' && String(entry.message).startsWith('{'))
    .map((entry) => JSON.parse(entry.message) as ProbeReport);
}
