// Repeated looks at one area of a window's screen, taken by one long-running process
// (screenSampler.py) until stopped: a look costs a few milliseconds of one process
// rather than an ImageMagick start, so a starved machine still takes many during a
// wait of a few seconds.
import { spawn } from 'node:child_process';
import { resolve } from 'node:path';
import type { WindowArea } from './window';

/** One look: when it was taken (ms since the epoch) and the area's share near the colour. */
export interface ScreenLook {
  at: number;
  share: number;
}

export interface ScreenSampler {
  /** Resolves once the first look is taken (a starved machine takes seconds to start the sampler); rejects when the sampler ended first. */
  started(): Promise<void>;
  /** Ends the looks and gives every one taken; rejects when the sampler failed. */
  stop(): Promise<ScreenLook[]>;
}

const SAMPLER = resolve(__dirname, 'screenSampler.py');

export function sampleScreen(display: string, area: WindowArea, rgb: [number, number, number], tolerance: number, intervalMs = 100): ScreenSampler {
  const args = [area.x, area.y, area.width, area.height, ...rgb, tolerance, intervalMs].map((n) => String(Math.round(n)));
  const child = spawn('python3', [SAMPLER, display, ...args], { stdio: ['pipe', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  let looked = () => {};
  const firstLook = new Promise<void>((done) => (looked = done));
  child.stdout.setEncoding('utf8').on('data', (chunk: string) => {
    out += chunk;
    if (out.includes('\n')) looked();
  });
  child.stderr.setEncoding('utf8').on('data', (chunk: string) => (err += chunk));
  const exited = new Promise<number | null>((done) => child.on('close', done));
  return {
    started: () =>
      Promise.race([firstLook, exited.then((code) => Promise.reject(new Error(`the screen sampler ended before its first look (${code}): ${err}`)))]),
    async stop() {
      child.stdin.end();
      const code = await exited;
      if (code !== 0) throw new Error(`the screen sampler failed (${code}): ${err}`);
      return out
        .trim()
        .split('\n')
        .filter(Boolean)
        .map((line) => {
          const [at, share] = line.split(' ');
          return { at: Number(at), share: Number(share) };
        });
    },
  };
}
