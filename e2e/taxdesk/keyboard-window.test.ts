// The Current Tax page in taxdesk's real window under Xvfb, worked with the keyboard
// alone: real key presses (xdotool) walk the page with Tab from the top, an amount is
// typed the way the page shows amounts, and the page reports each control that takes
// the focus (a script inside the page records it through the recorded alerts).
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, xdotool, type WindowRun } from '../lib/window';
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
  const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label && !b.disabled);
  const click = async (label) => (await wait(() => button(label), label)).click();
  const field = (label) => [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === label)?.querySelector('input');
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  try {
    (await wait(() => document.querySelector('input[type=checkbox]'), 'disclaimer')).click();
    await click('Continue');
    await click('Create new entity');
    type(await wait(() => field('Company name'), 'company'), 'Keyboard Farms');
    type(field('Responsible person'), 'P. Naidoo');
    await click('Open workbook');
    await wait(() => document.body.textContent.includes('Saved '), 'the first save');
    // What took the focus, and whether it can be seen once the page has scrolled to it:
    // inside the window and not under a bar that stays in place.
    const name = (el) => {
      const label = el.getAttribute('aria-label') || el.closest('label')?.querySelector('span')?.textContent || el.textContent.trim().slice(0, 60);
      const box = el.getBoundingClientRect();
      const x = Math.min(innerWidth - 1, Math.max(0, box.left + Math.min(box.width / 2, 20)));
      const y = box.top + box.height / 2;
      const top = y >= 0 && y < innerHeight ? document.elementFromPoint(x, y) : null;
      const seen = !!top && (el === top || el.contains(top) || top.contains(el));
      const inWindow = box.top >= 0 && box.bottom <= innerHeight;
      const profit = document.querySelector('input[aria-label="Net profit before tax"]')?.value;
      const card = [...document.querySelectorAll('.tax-metric')].find((c) => c.textContent.startsWith('Accounting profit'))?.textContent;
      return { tag: el.tagName.toLowerCase(), name: label, value: 'value' in el ? String(el.value) : undefined, seen, inWindow, at: Math.round(box.top), profit, card };
    };
    document.activeElement?.blur();
    // Each control as it takes the focus, and measured as the focus leaves it: where it
    // came to rest while it held the focus.
    document.addEventListener('focusin', (event) => {
      const focused = name(event.target).name;
      setTimeout(() => alert(JSON.stringify({ focused })), 0);
    });
    document.addEventListener('focusout', (event) => {
      const focus = name(event.target);
      setTimeout(() => alert(JSON.stringify({ focus })), 0);
    });
    window.scrollTo(0, 0);
    alert(JSON.stringify({ ready: true }));
  } catch (error) {
    alert(JSON.stringify({ error: String(error) }));
  }
})();
`;

let run: WindowRun | undefined;
let record: string;

interface Focus {
  tag: string;
  name: string;
  value?: string;
  seen: boolean;
  inWindow: boolean;
  at: number;
  profit?: string;
  card?: string;
}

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
const focuses = () => messages().flatMap((m) => (m.focus ? [m.focus as Focus] : []));

beforeAll(async () => {
  const dir = freshDir('taxdesk-keyboard-window');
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

const key = (...keys: string[]) => xdotool(run!.display, 'key', '--delay', '120', ...keys);

describe('taxdesk Current Tax page with the keyboard', () => {
  it('Tab walks the page in order, brings every control it reaches into the window, and keeps an amount typed as the page shows it', async () => {
    await expect.poll(() => messages().some((m) => m.ready || m.error), { timeout: patience(90_000) }).toBe(true);
    expect(messages().find((m) => m.error)).toBeUndefined();
    const id = xdotool(run!.display, 'search', '--name', '^Tolvar Taxdesk$').trim().split('\n')[0]!;
    xdotool(run!.display, 'windowfocus', '--sync', id);
    const walked = 44;
    for (let i = 0; i < walked; i++) {
      key('Tab');
      // A person's pace: the page has settled before the next press.
      await new Promise((resolve) => setTimeout(resolve, 500));
      if (i === 10) {
        // On accounting profit: an amount typed with its thousands separators.
        await expect.poll(() => messages().flatMap((m) => (m.focused ? [m.focused] : [])).at(-1), { timeout: patience(20_000) }).toBe('Net profit before tax');
        xdotool(run!.display, 'type', '--delay', '80', '2,500,000');
      }
      if (i === 25) run!.screenshot('taxdesk-keyboard-tax-balance');
    }
    await expect.poll(() => focuses().length, { timeout: patience(60_000) }).toBeGreaterThanOrEqual(walked - 2);
    const walk = focuses();
    const names = walk.map((f) => f.name);
    // The top bar, the tabs, the summary, the inputs and the panels, in page order.
    expect(names.slice(0, 11)).toEqual(['Guide', 'Save', 'Export workbook', 'Menu', 'Current Tax', 'Deferred Tax', 'Reconciliation / Review', 'Journals', 'Disclosures', 'Hide summary', 'Net profit before tax']);
    for (const name of ['Search permanent differences', 'Search temporary differences', 'Prior year under or over provision', 'Second provisional tax payment', 'Reason/comment for non-recognition or partial recognition'])
      expect(names).toContain(name);
    // Every field that took the focus (amount fields change their text as they take it)
    // came to rest inside the window.
    expect(walk.filter((f) => f.tag === 'input' && !f.inWindow).map((f) => `${f.name} at ${f.at}`)).toEqual([]);
    // Nor beneath a bar that stays in place, nor off the window, whatever the control.
    expect(walk.filter((f) => !f.inWindow || !f.seen).map((f) => `${f.name} at ${f.at}`)).toEqual([]);
    // The amount typed is read, shown back in the display form and counted.
    const after = walk[names.indexOf('Net profit before tax') + 1]!;
    expect(after.profit).toBe('2\u00a0500\u00a0000,00');
    expect(after.card?.replace(/\s/g, ' ')).toBe('Accounting profitR 2 500 000,00');
  }, patience(180_000));
});
