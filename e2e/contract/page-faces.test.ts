// Each program's page asks for every face its styles declare before its first render,
// so the first layout finds them in and is not held while they load: in Chromium,
// against each program's test host, every face load asked for is recorded with whether
// the root had been drawn into yet.
import { describe, expect, it } from 'vitest';
import { launchChromium } from '../lib/chromium';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';

// The faces each program declares (toolhub has no Outfit), and its body face.
const ALL = ['Source Sans 3', 'Source Serif 4', 'IBM Plex Mono', 'Outfit'];
const PAGES: Array<[program: string, faces: string[], body: string]> = [
  ['leasedesk', ALL, 'Outfit'],
  ['assetdesk', ALL, 'Outfit'],
  ['fuelbook', ALL, 'Source Sans 3'],
  ['scrubber', ALL, 'Source Sans 3'],
  ['taxdesk', ALL.slice(0, 3), 'Source Sans 3'],
  ['vatdesk', ALL.slice(0, 3), 'Source Sans 3'],
  ['toolhub', ALL.slice(0, 3), 'Source Sans 3'],
];

interface FaceLoad {
  family: string;
  drawn: boolean;
}

const RECORD_FACE_LOADS = () => {
  const asked: FaceLoad[] = [];
  (window as unknown as { __faceLoads: FaceLoad[] }).__faceLoads = asked;
  const load = FontFace.prototype.load;
  FontFace.prototype.load = function (this: FontFace) {
    asked.push({ family: this.family.replace(/"/g, ''), drawn: (document.getElementById('root')?.childElementCount ?? 0) > 0 });
    return load.call(this);
  };
};

describe('the page faces, asked for before the first render', () => {
  it.each(PAGES)('%s', { timeout: patience(120_000) }, async (program, faces, body) => {
    const [host, browser] = await Promise.all([startTesthost(program), launchChromium()]);
    try {
      const page = await browser.context.newPage();
      await page.addInitScript(RECORD_FACE_LOADS);
      await page.goto(host.url);
      await page.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0);
      const asked = await page.evaluate(() => (window as unknown as { __faceLoads: FaceLoad[] }).__faceLoads);
      const beforeDrawing = new Set(asked.filter((load) => !load.drawn).map((load) => load.family));
      expect([...beforeDrawing].sort()).toEqual([...faces].sort());
      // The body's face is one of them, and it has come in.
      expect(await page.evaluate(() => getComputedStyle(document.body).fontFamily.split(',')[0]!.replace(/["']/g, '').trim())).toBe(body);
      const loaded = (family: string) => [...document.fonts].some((f) => f.family.replace(/"/g, '') === family && f.status === 'loaded');
      await expect.poll(() => page.evaluate(loaded, body)).toBe(true);
    } finally {
      await browser.close();
      await host.stop();
    }
  });
});
