// A focused field's caret in the real window: it blinks while the user works, stops
// blinking (and stays drawn) once the window has been left alone for the user's
// blink timeout, and blinks again at the next key, which is typed where the caret was.
// The user's GTK settings give a fast blink (100 ms on, 100 ms off) and a one-second
// timeout, so each state shows in well under a second of looks.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { sampleScreen, type ScreenLook } from '../lib/screenSampler';
import { probeReports, startWindow, windowArea, xdotool, type WindowArea, type WindowRun } from '../lib/window';

// Once the fixture page's own checks are done (they click, navigate and open dialogs),
// a large field at the page's top left with a red caret, focused; every change of its
// value is reported.
const FIELD_PROBE = `
(async () => {
while (!window.__fixtureResults) await new Promise((r) => setTimeout(r, 50));
const probe = window.webkit.messageHandlers.tolvarProbe;
const field = document.createElement('input');
Object.assign(field.style, {
  position: 'fixed', left: '20px', top: '20px', width: '400px', height: '60px', zIndex: '2147483647',
  font: '40px sans-serif', padding: '0 0 0 10px', border: '0', outline: '0', background: 'rgb(255, 255, 255)',
  color: 'rgb(0, 0, 0)', caretColor: 'rgb(255, 0, 0)',
});
field.addEventListener('input', () => probe.postMessage(JSON.stringify({ stage: 'value', value: field.value })));
document.body.append(field);
field.focus();
probe.postMessage(JSON.stringify({ stage: 'focused', focused: document.activeElement === field }));
})();
`;

let run: WindowRun | undefined;
const cleanup: string[] = [];
afterEach(async () => {
  await run?.stop();
  run = undefined;
  for (const dir of cleanup.splice(0)) rmSync(dir, { recursive: true, force: true });
});

const drawn = (look: ScreenLook) => look.share > 0.005;

async function looksFor(display: string, area: WindowArea, ms: number, before?: () => void): Promise<ScreenLook[]> {
  const sampler = sampleScreen(display, area, [255, 0, 0], 60, 20);
  await sampler.started();
  const from = Date.now();
  before?.();
  await new Promise((r) => setTimeout(r, ms));
  return (await sampler.stop()).filter((look) => look.at >= from);
}

describe('the caret of a focused field', () => {
  it('stops blinking, still drawn, once the window is left alone, and blinks again at a key', async () => {
    const dir = freshDir('shell-window-caret');
    cleanup.push(dir);
    const record = join(dir, 'record.jsonl');
    const script = join(dir, 'field.js');
    writeFileSync(script, FIELD_PROBE);
    const home = freshDir('shell-window-caret-home');
    mkdirSync(join(home, '.config', 'gtk-3.0'), { recursive: true });
    writeFileSync(join(home, '.config', 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-cursor-blink-time=200\ngtk-cursor-blink-timeout=1\n');
    run = await startWindow('shell-fixture', {
      dir: home,
      env: { TOLVAR_TEST_PAGE_SCRIPT: script, TOLVAR_TEST_DIALOGS: '[]', TOLVAR_TEST_RECORD: record },
    });
    await expect
      .poll(() => probeReports(record).find((r) => r.stage === 'focused'), { timeout: patience(45_000) })
      .toEqual({ stage: 'focused', focused: true });
    const window = await windowArea(run.display, 'Tolvar Shell Fixture');
    // The caret's column at the start of the field, and a little around it.
    const caret = { x: window.x + 20, y: window.y + 30, width: 20, height: 40 };

    // Left alone: within a few seconds, a second and a half of looks with the caret in
    // every one (a 100 ms blink would be caught off in several).
    const until = Date.now() + patience(20_000);
    let still: ScreenLook[] = [];
    for (;;) {
      still = await looksFor(run.display, caret, 1_500);
      if (still.length >= 10 && still.every(drawn)) break;
      if (Date.now() > until) throw new Error(`the caret never stayed still: ${JSON.stringify(still.map((l) => l.share))}`);
    }
    const later = await looksFor(run.display, caret, 1_500);
    expect(later.length).toBeGreaterThanOrEqual(10);
    expect(later.filter((look) => !drawn(look))).toEqual([]);

    // The first keys after the hold are typed, none lost.
    xdotool(run.display, 'type', '--delay', '20', '12 850,00');
    await expect
      .poll(() => probeReports(record).filter((r) => r.stage === 'value').at(-1)?.value, { timeout: patience(20_000) })
      .toBe('12 850,00');

    // A key brings the blinking back: Home takes the caret back to the field's start,
    // where it is seen off and on before the next hold.
    const looks = await looksFor(run.display, caret, 900, () => xdotool(run!.display, 'key', 'Home'));
    const shares = JSON.stringify(looks.map((l) => l.share));
    const arrived = looks.findIndex(drawn);
    expect(arrived, shares).toBeGreaterThanOrEqual(0);
    expect(looks.slice(arrived).some((look) => !drawn(look)), shares).toBe(true);
  }, patience(120_000));
});
