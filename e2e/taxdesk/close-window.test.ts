// Closing taxdesk's real window under Xvfb the way a window manager does (a
// WM_DELETE_WINDOW message): with unsaved changes the page's unload question is asked
// as a native confirm (answered by TOLVAR_TEST_DIALOGS, recorded by TOLVAR_TEST_RECORD);
// staying keeps the window and what the page holds, leaving closes it; without an
// unsaved change it closes at once, unasked.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir, programPath } from '../lib/paths';
import { startWindow, windowArea, xdotool, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

// Sets up a workbook (which saves it); with `edit`, opens the setup again (an unsaved
// change) and types a new company name into its form. Then reports "ready", on the
// first click "clicked", and on every F8 key what the form holds.
const probe = (edit: boolean) => `
(async () => {
  const wait = async (test, what) => {
    for (let i = 0; i < 600; i++) {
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
  const hasText = (text) => document.body.textContent.includes(text);
  const state = () => ({ form: field('Company name')?.value ?? null });
  document.addEventListener('keydown', (event) => {
    if (event.key === 'F8') alert(JSON.stringify({ state: state() }));
  });
  // Only a user's click: the probe's own clicks are not trusted events.
  let clicked = false;
  document.addEventListener('click', (event) => {
    if (!event.isTrusted || clicked) return;
    clicked = true;
    alert(JSON.stringify({ clicked: true }));
  });
  try {
    (await wait(() => document.querySelector('input[type=checkbox]'), 'disclaimer')).click();
    await click('Continue');
    await click('Create new entity');
    type(await wait(() => field('Company name'), 'company'), 'Closing Farms');
    type(field('Responsible person'), 'P. Naidoo');
    await click('Open workbook');
    await wait(() => hasText('Saved ') && !hasText('Saving…'), 'the first save');
    if (${edit}) {
      await click('Menu');
      await click('Edit setup');
      type(await wait(() => field('Company name'), 'company'), 'Closing Farms Two');
      await wait(() => button('Open workbook'), 'the typed name');
    }
    alert(JSON.stringify({ ready: state() }));
  } catch (error) {
    alert(JSON.stringify({ error: String(error) }));
  }
})();
`;

type Entry = Record<string, unknown>;

const messages = (entries: Entry[]): Record<string, unknown>[] =>
  entries.filter((e) => e.kind === 'message').map((e) => JSON.parse(String(e.message)) as Record<string, unknown>);

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

async function openWindow(edit: boolean, answers: boolean[]): Promise<{ run: WindowRun; entries: () => Entry[]; id: string }> {
  const dir = freshDir('taxdesk-close-window');
  const script = join(dir, 'probe.js');
  writeFileSync(script, probe(edit));
  const record = join(dir, 'record.jsonl');
  const started = await startWindow('taxdesk', {
    dir,
    screen: { width: 1280, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: script, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify(answers) },
  });
  run = started;
  await started.waitForFile(started.readyFile, 60_000);
  const entries = () =>
    existsSync(record)
      ? readFileSync(record, 'utf8')
          .split('\n')
          .filter((line) => line !== '')
          .map((line) => JSON.parse(line) as Entry)
      : [];
  await expect.poll(() => entries().filter((e) => e.kind === 'message').length, { timeout: patience(90_000) }).toBeGreaterThan(0);
  const ready = JSON.parse(String(entries().find((e) => e.kind === 'message')!.message));
  expect(ready).toEqual({ ready: { form: edit ? 'Closing Farms Two' : null } });
  // A user's click gives the page focus, so that the F8 key later reaches it.
  const area = await windowArea(started.display, 'Tolvar Taxdesk');
  xdotool(started.display, 'mousemove', String(area.x + area.width - 30), String(area.y + area.height - 30), 'click', '1');
  await expect.poll(() => messages(entries()).some((m) => 'clicked' in m), { timeout: patience(30_000) }).toBe(true);
  const id = xdotool(started.display, 'search', '--name', '^Tolvar Taxdesk$').trim().split('\n')[0]!;
  return { run: started, entries, id };
}

function closeWindow(window: WindowRun, id: string): void {
  execFileSync(programPath('close-window'), [id], { env: { ...process.env, DISPLAY: window.display } });
}

async function exited(window: WindowRun, ms: number): Promise<number | null> {
  const until = Date.now() + ms;
  while (window.process.exitCode === null && Date.now() < until) await new Promise((r) => setTimeout(r, 50));
  return window.process.exitCode;
}

const confirms = (entries: Entry[]) => entries.filter((e) => e.kind === 'confirm');
const pageStates = (entries: Entry[]) => messages(entries).filter((m) => 'state' in m);

describe('closing the taxdesk window', () => {
  it('asks first with unsaved changes: staying keeps the window and the typed setup, leaving closes it', async () => {
    const { run: window, entries, id } = await openWindow(true, [false, true]);
    closeWindow(window, id);
    await expect.poll(() => confirms(entries()).length, { timeout: patience(20_000) }).toBe(1);
    expect(confirms(entries())[0]).toEqual({
      kind: 'confirm',
      title: 'Tolvar Taxdesk',
      message: 'Leave this page? Changes you have not saved will be lost.',
      answer: false,
    });
    // Stayed: the window is there and the page still holds the unsaved workbook.
    expect(await exited(window, 1_500)).toBeNull();
    xdotool(window.display, 'key', 'F8');
    await expect.poll(() => pageStates(entries()).length, { timeout: patience(20_000) }).toBe(1);
    expect(pageStates(entries())[0]).toEqual({ state: { form: 'Closing Farms Two' } });
    closeWindow(window, id);
    expect(await exited(window, 20_000)).toBe(0);
    expect(confirms(entries()).map((e) => e.answer)).toEqual([false, true]);
  }, patience(180_000));

  it('closes at once, unasked, when nothing is unsaved', async () => {
    const { run: window, entries, id } = await openWindow(false, [false]);
    closeWindow(window, id);
    expect(await exited(window, 20_000)).toBe(0);
    expect(confirms(entries())).toEqual([]);
  }, patience(180_000));
});
