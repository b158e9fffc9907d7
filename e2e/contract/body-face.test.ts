// Each program's page asks for the face its body is set in before its first render, so
// the first screen is not drawn while that face still loads: in Chromium, against each
// program's test host, every face load asked for is recorded with whether the root had
// been drawn into yet.
import { describe, expect, it } from 'vitest';
import { launchChromium } from '../lib/chromium';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';

// The body face of each program: "Source Sans 3", but Outfit in leasedesk and assetdesk.
const BODY_FACES: Array<[program: string, face: string]> = [
  ['leasedesk', 'Outfit'],
  ['assetdesk', 'Outfit'],
  ['fuelbook', 'Source Sans 3'],
  ['scrubber', 'Source Sans 3'],
  ['taxdesk', 'Source Sans 3'],
  ['vatdesk', 'Source Sans 3'],
  ['toolhub', 'Source Sans 3'],
];

const RECORD_FACE_LOADS = () => {
  const asked: Array<{ font: string; drawn: boolean }> = [];
  (window as unknown as { __faceLoads: typeof asked }).__faceLoads = asked;
  const load = FontFaceSet.prototype.load;
  FontFaceSet.prototype.load = function (this: FontFaceSet, font: string, text?: string) {
    asked.push({ font, drawn: (document.getElementById('root')?.childElementCount ?? 0) > 0 });
    return load.call(this, font, text);
  };
};

describe('the body face, asked for before the first render', () => {
  it.each(BODY_FACES)('%s asks for %s', { timeout: patience(120_000) }, async (program, face) => {
    const [host, browser] = await Promise.all([startTesthost(program), launchChromium()]);
    try {
      const page = await browser.context.newPage();
      await page.addInitScript(RECORD_FACE_LOADS);
      await page.goto(host.url);
      await page.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0);
      const asked = await page.evaluate(() => (window as unknown as { __faceLoads: Array<{ font: string; drawn: boolean }> }).__faceLoads);
      const first = asked[0];
      expect(first?.drawn).toBe(false);
      expect(first?.font.split(',')[0]).toContain(face);
      // The face named is one of the page's own, and it has come in.
      const loaded = (family: string) => [...document.fonts].some((f) => f.family.replace(/"/g, '') === family && f.status === 'loaded');
      await expect.poll(() => page.evaluate(loaded, face)).toBe(true);
    } finally {
      await browser.close();
      await host.stop();
    }
  });
});
