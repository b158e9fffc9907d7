// The Current Tax summary cards in taxdesk's real window under Xvfb: a figure typed with
// real key presses (xdotool) as accountants type it, "12 850,00", changes the cards on
// the screen at once. The page's text is read through a script inside it (it reports
// through the recorded alerts); what the window shows is compared, over the cards,
// with the same window once a resize has made it paint everything again. A composited
// window once left the strip's cards as they were before the typing while the page was
// scrolled under the top bar (the stuck strip's layer was not painted again).
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, xdotool, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

const PROBE = `
(async () => {
  const wait = async (test, what) => {
    for (let i = 0; i < 1200; i++) {
      const found = test();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('waited in vain for ' + what);
  };
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label && !b.disabled);
  const click = async (label) => (await wait(() => button(label), label)).click();
  const field = (label) => [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === label)?.querySelector('input');
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const cards = () => document.querySelector('.tax-summary-strip .tax-metrics');
  const card = (label) => [...document.querySelectorAll('.tax-metric')].find((c) => c.querySelector('.tax-metric-label')?.textContent === label)?.querySelector('.tax-metric-value')?.textContent;
  const report = async (what) => {
    await frames();
    const box = cards().getBoundingClientRect();
    alert(JSON.stringify({ [what]: { width: innerWidth, currentTax: card('Current tax'), profit: card('Accounting profit'), field: document.querySelector('input[aria-label="Net profit before tax"]').value,
      box: { x: Math.round(box.left), y: Math.round(box.top), width: Math.round(box.width), height: Math.round(box.height) } } }));
  };
  try {
    (await wait(() => document.querySelector('input[type=checkbox]'), 'disclaimer')).click();
    await click('Continue');
    await click('Create new entity');
    type(await wait(() => field('Company name'), 'company'), 'Window Figures (Pty) Ltd');
    type(field('Responsible person'), 'P. Naidoo');
    type(field('Tax rate (%)'), '27');
    await click('Open workbook');
    await wait(() => document.body.textContent.includes('Saved '), 'the first save');
    const profit = await wait(() => document.querySelector('input[aria-label="Net profit before tax"]'), 'the profit field');
    // Scrolled so that the summary holds under the top bar while the page moves on.
    window.scrollTo(0, 160);
    profit.focus({ preventScroll: true });
    await wait(() => Math.abs(cards().getBoundingClientRect().top - document.querySelector('.tax-summary-strip').getBoundingClientRect().top) < 200 && scrollY > 100, 'the scrolled page');
    await report('ready');
    await wait(() => card('Current tax')?.includes('469'), 'the current tax card');
    // Listening before the test hears of the typed figures, so no resize goes unheard.
    addEventListener('resize', () => void report('resized'));
    await report('typed');
  } catch (error) {
    alert(JSON.stringify({ error: String(error) }));
  }
})();
`;

interface Cards {
  width: number;
  currentTax: string;
  profit: string;
  field: string;
  box: { x: number; y: number; width: number; height: number };
}

let run: WindowRun | undefined;
let record: string;

const messages = (): Record<string, unknown>[] =>
  existsSync(record)
    ? readFileSync(record, 'utf8')
        .trim()
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => JSON.parse(line) as Record<string, unknown>)
        .filter((entry) => entry.kind === 'message')
        .map((entry) => JSON.parse(String(entry.message)) as Record<string, unknown>)
    : [];
const last = (what: string) => messages().flatMap((m) => (m[what] ? [m[what] as Cards] : [])).at(-1);

// The cards' area of a full-screen shot, as an image of its own.
function crop(png: string, area: { x: number; y: number; width: number; height: number }, name: string): string {
  const out = join(run!.dir, `${name}.png`);
  execFileSync('convert', [png, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', out]);
  return out;
}

// How many pixels of two images of one size differ by more than a tenth of the colour
// range (a layer's text may be smoothed a shade differently from the page's).
function differingPixels(a: string, b: string): number {
  try {
    return Number(execFileSync('compare', ['-metric', 'AE', '-fuzz', '10%', a, b, 'null:'], { stdio: ['ignore', 'pipe', 'pipe'] }).toString() || '0');
  } catch (error) {
    // compare answers 1 when the images differ and prints the count on its error stream.
    const stderr = String((error as { stderr?: Buffer }).stderr ?? '');
    return Number(stderr.trim().split(/\s/)[0]);
  }
}

beforeAll(async () => {
  const dir = freshDir('taxdesk-summary-window');
  const probe = join(dir, 'probe.js');
  writeFileSync(probe, PROBE);
  record = join(dir, 'record.jsonl');
  run = await startWindow('taxdesk', {
    dir,
    screen: { width: 1280, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
}, patience(120_000));

afterAll(async () => {
  await run?.stop({ keep: process.env.TOLVAR_KEEP_WINDOW === '1' });
});

describe('taxdesk summary cards in the window', () => {
  it('show current tax R 3 469,50 at 27% as soon as "12 850,00" is typed, as a full repaint draws them', async () => {
    await expect.poll(() => messages().some((m) => m.ready || m.error), { timeout: patience(90_000) }).toBe(true);
    expect(messages().find((m) => m.error)).toBeUndefined();
    const area = await windowArea(run!.display, 'Tolvar Taxdesk');
    const id = xdotool(run!.display, 'search', '--name', '^Tolvar Taxdesk$').trim().split('\n')[0]!;
    xdotool(run!.display, 'windowfocus', '--sync', id);
    xdotool(run!.display, 'type', '--delay', '80', '12 850,00');
    xdotool(run!.display, 'key', 'Tab');
    await expect.poll(() => last('typed'), { timeout: patience(30_000) }).toBeDefined();
    const typed = last('typed')!;
    expect(typed.field).toBe('12\u00a0850,00');
    expect(typed.profit.replace(/\s/g, ' ')).toBe('R 12 850,00');
    expect(typed.currentTax.replace(/\s/g, ' ')).toBe('R 3 469,50');

    const box = { x: area.x + typed.box.x, y: area.y + typed.box.y, width: typed.box.width, height: typed.box.height };
    const shown = crop(run!.screenshot('after-typing'), box, 'cards-after-typing');
    // A resize by one pixel and back paints the whole window again; each step waits
    // until the page has seen its size.
    const resizedTo = (width: number) => messages().some((m) => (m.resized as Cards | undefined)?.width === width);
    xdotool(run!.display, 'windowsize', '--sync', id, String(area.width - 1), String(area.height));
    await expect.poll(() => resizedTo(typed.width - 1), { timeout: patience(30_000) }).toBe(true);
    xdotool(run!.display, 'windowsize', '--sync', id, String(area.width), String(area.height));
    await expect.poll(() => resizedTo(typed.width), { timeout: patience(30_000) }).toBe(true);
    const repainted = crop(run!.screenshot('after-repaint'), box, 'cards-after-repaint');
    expect(differingPixels(shown, repainted)).toBe(0);
  }, patience(180_000));
});
