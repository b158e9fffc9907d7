// taxdesk's page in its real window under Xvfb, worked by a script inside the page:
// the disclaimer, the setup form and Save write the workbook file; Save as PDF after an
// edit recompiles before it prints; the roll-forward alert and the print are recorded
// (TOLVAR_TEST_RECORD), as the native message box and print dialog would show them.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

const PROBE = `
(async () => {
  const report = { steps: [] };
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
  const hasText = (text) => document.body.textContent.includes(text);
  try {
    (await wait(() => document.querySelector('input[type=checkbox]'), 'disclaimer')).click();
    await click('Continue');
    await click('Create new entity');
    type(await wait(() => field('Company name'), 'company'), 'Window Farms');
    type(field('Responsible person'), 'P. Naidoo');
    await click('Open workbook');
    await wait(() => hasText('Saved '), 'the first save');
    report.steps.push('set up and saved');
    await click('Save');
    await wait(() => hasText('Saved ') && !hasText('Saving…'), 'Save');
    report.steps.push('saved again');
    // An edit: Edit setup and Open workbook again leave the figures to recompile. The
    // input tabs recompile as soon as they show, so the edit is made from Journals, an
    // output tab, which shows the last compiled figures until something recompiles.
    await click('Journals');
    await click('Menu');
    await click('Edit setup');
    await click('Open workbook');
    await wait(() => hasText('Compiled figures updating'), 'stale figures');
    await click('Menu');
    await click('Save as PDF');
    await wait(() => !hasText('Compiled figures updating'), 'recompiled');
    report.steps.push('printed after recompiling');
    await new Promise((r) => setTimeout(r, 300));
    await click('Save');
    await wait(() => !hasText('Unsaved changes') && !hasText('Saving…'), 'the last save');
    await click('Menu');
    await click('Roll to next year');
    await click('Create next-year workbook');
    await wait(() => hasText('FYE 31 Mar 2027'), 'the next year');
    report.steps.push('rolled');
  } catch (error) {
    report.error = String(error);
  }
  alert(JSON.stringify(report));
})();
`;

let run: WindowRun | undefined;
let record: string;

beforeAll(async () => {
  const dir = freshDir('taxdesk-page-window');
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
  await run?.stop();
});

describe('taxdesk page in its window', () => {
  it('sets up and saves a workbook, prints recompiled figures and records the alert', async () => {
    const entries = () =>
      existsSync(record)
        ? readFileSync(record, 'utf8')
            .trim()
            .split('\n')
            .filter((line) => line !== '')
            .map((line) => JSON.parse(line) as Record<string, unknown>)
        : [];
    await expect.poll(() => entries().filter((e) => e.kind === 'message').length, { timeout: patience(60_000) }).toBe(2);
    // The roll's alert and the probe's report are two messages whose order the page
    // does not fix: the report is the one that reads as JSON.
    const messages = entries().filter((e) => e.kind === 'message');
    const isReport = (e: Record<string, unknown>) => String(e.message).startsWith('{');
    const report = messages.find(isReport);
    const rolled = messages.find((e) => !isReport(e));
    expect(JSON.parse(String(report!.message)), JSON.stringify(entries())).toEqual({ steps: ['set up and saved', 'saved again', 'printed after recompiling', 'rolled'] });
    expect(rolled!.message).toBe('Rolled forward. You are now in the new workbook for FYE 31 Mar 2027. Review the opening balances before capturing the year.');
    // The print is recorded by the shell as the page asks for it, which on a busy
    // machine may come after the probe's last alert.
    await expect.poll(() => entries().map((e) => e.kind).sort(), { timeout: patience(20_000) }).toEqual(['message', 'message', 'print']);
    const folder = join(run!.dir, 'data', 'com.tolvar.taxdesk', 'Workbooks');
    const files = readdirSync(folder).filter((name) => name.endsWith('.taxworkbook.json'));
    expect(files).toHaveLength(2);
    const names = files.map((name) => JSON.parse(readFileSync(join(folder, name), 'utf8')).workbook.companyName);
    expect(names).toEqual(['Window Farms', 'Window Farms']);
    run!.screenshot('taxdesk-page-window');
  });
});
