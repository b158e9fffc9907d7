// vatdesk's real window under Xvfb: a VAT201 PDF uploaded through the page's
// "Upload VAT201 PDF" file input. The window answers the input's file chooser with
// its open dialog, here from TOLVAR_TEST_DIALOGS (a cancel first, then the PDF); the
// PDF is read by pdf.js in the real web view and the import reaches the state file.
// Then "Export Excel" writes the working paper through the save dialog: pdf.js's
// worker and ExcelJS ran under the program's policy without a single violation.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { textPdf, vat201Lines } from '../lib/vatdesk';
import { startWindow, windowArea, xdotool, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

// Sets a client up (February 2025, every month); on each F8 key focuses the
// "Upload VAT201 PDF" button, so the test's Return activates it as a user would; once
// a return is read, imports it from the review panel.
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
  const button = (name) => [...document.querySelectorAll('button')].find((b) => (b.getAttribute('aria-label') ?? b.textContent.trim()).startsWith(name) && !b.disabled);
  const click = async (name) => (await wait(() => button(name), name)).click();
  const field = (label) => [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent.startsWith(label))?.querySelector('input');
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  let violations = 0;
  document.addEventListener('securitypolicyviolation', () => violations++);
  // F8 and F9 put the focus on the upload and export buttons for the test's Return;
  // F10 writes the count of policy violations into the period's review note, which
  // autosave carries to the state file where the test reads it.
  document.addEventListener('keydown', (event) => {
    if (event.key === 'F8') button('Upload VAT201 PDF')?.focus();
    if (event.key === 'F9') button('Export Excel')?.focus();
    if (event.key === 'F10') {
      const note = [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === 'Period review note')?.querySelector('textarea');
      if (note) {
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value').set.call(note, 'policy violations: ' + violations);
        note.dispatchEvent(new Event('input', { bubbles: true }));
      }
    }
  });
  await click('Start new client');
  type(await wait(() => field('Client name'), 'client name'), 'Window Farming (Pty) Ltd');
  type(field('VAT number'), '4123456789');
  await click('February year-end');
  const year = document.getElementById('setup-year');
  type(year, '2025');
  year.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true }));
  await click('Every month');
  await click('Create client & periods');
  await wait(() => [...document.querySelectorAll('h2')].some((h) => h.textContent.includes('Window Farming')), 'the overview');
  await click('Import VAT201 for 202501');
})();
`;

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

describe('vatdesk window', () => {
  it('uploads a VAT201 PDF through the page file input, answered by the open dialog', async () => {
    const dir = freshDir('vatdesk-upload-window');
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, PROBE);
    const record = join(dir, 'record.jsonl');
    const pdf = await textPdf(vat201Lines('202501'), 'vat201-202501.pdf');
    const paper = join(dir, 'working-paper.xlsx');
    run = await startWindow('vatdesk', {
      dir,
      screen: { width: 1280, height: 900 },
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([null, pdf, paper]) },
    });
    await run.waitForFile(run.readyFile, 60_000);
    const state = join(dir, 'data', 'com.tolvar.vatdesk', 'vatdesk-workbook.json');
    await expect.poll(() => existsSync(state) && readFileSync(state, 'utf8').includes('Window Farming (Pty) Ltd'), { timeout: patience(60_000) }).toBe(true);
    const asked = () =>
      existsSync(record)
        ? readFileSync(record, 'utf8')
            .split('\n')
            .filter((line) => line !== '')
            .map((line) => JSON.parse(line) as Record<string, unknown>)
        : [];
    // No window manager: a click gives the window the keyboard.
    const area = await windowArea(run.display, 'Tolvar Vatdesk');
    xdotool(run.display, 'mousemove', String(area.x + area.width - 20), String(area.y + area.height - 20), 'click', '1');
    // On a starved machine the import panel can still be on its way when F8 arrives;
    // F8 then focuses nothing and Return opens nothing, so both are pressed again until
    // the dialog is asked for.
    const upload = async (times: number) => {
      const opened = () => asked().filter((e) => e.kind === 'open_dialog').length;
      for (let attempt = 0; attempt < 6 && opened() < times; attempt++) {
        xdotool(run!.display, 'key', 'F8');
        await new Promise((r) => setTimeout(r, 300));
        xdotool(run!.display, 'key', 'Return');
        const until = Date.now() + patience(5_000);
        while (Date.now() < until && opened() < times) await new Promise((r) => setTimeout(r, 100));
      }
      expect(opened()).toBe(times);
    };
    // Cancelled: nothing is read or imported.
    await upload(1);
    await new Promise((r) => setTimeout(r, 1000));
    expect(readFileSync(state, 'utf8')).not.toContain('vat201-202501.pdf');
    await upload(2);
    const dialogs = asked().filter((e) => e.kind === 'open_dialog');
    // The input accepts "application/pdf,.pdf"; WebKit passes on its MIME types only.
    const filter = { name: 'application/pdf', extensions: [], mimeTypes: ['application/pdf'] };
    expect(dialogs).toEqual([
      { kind: 'open_dialog', title: 'Choose a file', filters: [filter], multiple: false, answer: null },
      { kind: 'open_dialog', title: 'Choose a file', filters: [filter], multiple: false, answer: pdf },
    ]);
    // Read by pdf.js in the web view, imported from the review panel, saved.
    await expect.poll(() => readFileSync(state, 'utf8').includes('vat201-202501.pdf'), { timeout: patience(60_000) }).toBe(true);
    run.screenshot('vatdesk-upload-window');

    // Export Excel by the keyboard: the save dialog's answer receives the nine sheets,
    // and the monthly sheet carries the imported period.
    xdotool(run.display, 'key', 'F9');
    await new Promise((r) => setTimeout(r, 300));
    xdotool(run.display, 'key', 'Return');
    await expect.poll(() => asked().filter((e) => e.kind === 'save_dialog').length, { timeout: patience(20_000) }).toBe(1);
    await expect.poll(() => existsSync(paper), { timeout: patience(60_000) }).toBe(true);
    const book = new ExcelJS.Workbook();
    await book.xlsx.readFile(paper);
    expect(book.worksheets).toHaveLength(9);
    const cells: string[] = [];
    for (const sheet of book.worksheets) sheet.eachRow((row) => row.eachCell((cell) => cells.push(String(cell.text))));
    expect(cells.some((text) => text.includes('202501'))).toBe(true);

    xdotool(run.display, 'key', 'F10');
    await expect.poll(() => /policy violations: \d+/.exec(readFileSync(state, 'utf8'))?.[0], { timeout: patience(20_000) }).toBe('policy violations: 0');
  }, patience(180_000));
});
