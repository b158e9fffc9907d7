// leasedesk's long tables in Chromium against the test host: a fifty-year monthly
// lease (600 schedule rows, over a thousand journal entries) and a register of many
// leases draw only the rows in view, yet the keyboard reaches every row, Enter opens a
// register row, printing draws every row, and the schedule stays readable at 1440 px
// in the split view and in the smallest window (900 × 600).
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { leaseInputFor } from '../lib/leasedesk';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';
import { step } from '../lib/focusStep';

let browser: Browser;
let host: Testhost;
let companyId = '';
const PERIODS = 600;
const REGISTER_SIZE = 50;

function longLease() {
  const input = leaseInputFor('LONG-600') as any;
  input.contract.contractEndDate = '2074-12-31';
  input.contract.assetValue = 25000000;
  input.financial.paymentAmount = 48500;
  input.financial.paymentSchedule = { kind: 'fixedAnnualEscalation', annualPercent: 6.5 };
  return input;
}

async function value(command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
  companyId = (await value('get_companies')).activeCompanyId;
  await value('save_lease', { request: { id: null, activeCompanyId: companyId, input: longLease() } });
  for (let n = 1; n < REGISTER_SIZE; n++) {
    await value('save_lease', { request: { id: null, activeCompanyId: companyId, input: leaseInputFor(`REG-${String(n).padStart(3, '0')}`) } });
  }
}, patience(120_000));
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

async function openRegister(width: number, height: number): Promise<Page> {
  const page = await browser.context.newPage();
  await page.setViewportSize({ width, height });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
  await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
  await page.locator('[data-guide-target="register-table"] tbody tr[data-row]').first().waitFor();
  return page;
}

// The data-row of each row that took focus, recorded in the page while keys are pressed.
async function recordFocus(page: Page): Promise<void> {
  await page.evaluate(() => {
    if ((window as any).focusedRows) {
      (window as any).focusedRows = [];
      return;
    }
    (window as any).focusedRows = [];
    document.addEventListener('focusin', (e) => {
      const row = (e.target as HTMLElement).closest?.('[data-row]') as HTMLElement | null;
      (window as any).focusedRows.push(row && row === e.target ? Number(row.dataset.row) : null);
    });
  });
}
const focusedRows = (page: Page) => page.evaluate(() => (window as any).focusedRows.splice(0) as Array<number | null>);
const activeRow = (page: Page) => page.evaluate(() => (document.activeElement as HTMLElement | null)?.dataset.row ?? null);
const range = (from: number, to: number) => Array.from({ length: Math.abs(to - from) + 1 }, (_, i) => (from <= to ? from + i : from - i));

async function openSchedule(page: Page, fullForm: boolean): Promise<void> {
  await page.getByText('LONG-600', { exact: true }).first().click();
  if (fullForm) await page.getByRole('button', { name: /open calculations/i }).first().click();
  await page.getByRole('tab', { name: 'Amortisation' }).click();
  await page.getByTestId('amortisation-schedule').locator('tbody tr[data-row]').first().waitFor();
}

describe('leasedesk register with many leases', () => {
  it('draws only the rows in view, walks them with Tab past the drawn ones, and opens a row with Enter', async () => {
    const page = await openRegister(1280, 800);
    const rows = page.locator('[data-guide-target="register-table"] tbody tr[data-row]');
    const drawn = await rows.count();
    expect(drawn).toBeGreaterThan(5);
    expect(drawn).toBeLessThan(REGISTER_SIZE / 2);
    await expect(page.getByText(`Total active leases${REGISTER_SIZE}Contracts saved in register`).count()).resolves.toBe(1);

    // Every row and each of its buttons, in order, to the last row of the register.
    await rows.first().focus();
    await recordFocus(page);
    const presses = (REGISTER_SIZE - 1) * 3 + 2;
    for (let i = 0; i < presses; i++) await step(page, 'Tab');
    const reached = (await focusedRows(page)).filter((row): row is number => row !== null);
    expect(reached).toEqual(range(1, REGISTER_SIZE - 1));
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Delete');
    // Shift+Tab from a row goes back to the previous row's last button; the arrows move by rows.
    await step(page, 'Shift+Tab');
    await step(page, 'Shift+Tab');
    await expect(activeRow(page)).resolves.toBe(String(REGISTER_SIZE - 1));
    await step(page, 'Shift+Tab');
    expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Delete');
    for (let i = 0; i < REGISTER_SIZE - 1; i++) await page.keyboard.press('ArrowUp');
    await expect.poll(() => activeRow(page)).toBe('0');
    await page.keyboard.press('ArrowDown');
    await expect.poll(() => activeRow(page)).toBe('1');

    // The lease of the focused row opens with Enter.
    const number = await page.evaluate(() => (document.activeElement as HTMLElement).querySelector('td')?.textContent);
    expect(number).toBe('REG-001');
    await page.keyboard.press('Enter');
    await page.getByTestId('lease-editor-page').waitFor();
    await expect(page.locator('#lease-number').inputValue()).resolves.toBe('REG-001');
    await page.close();
  });
});

describe('leasedesk schedule and journals of a 600-period lease', () => {
  let page: Page;
  afterAll(async () => {
    await page?.close();
  });

  it('draws a window of the schedule, and Tab and the arrow keys walk every one of its rows', async () => {
    page = await openRegister(1440, 900);
    await openSchedule(page, false);
    const schedule = page.getByTestId('amortisation-schedule');
    const drawn = await schedule.locator('tbody tr[data-row]').count();
    expect(drawn).toBeGreaterThan(10);
    expect(drawn).toBeLessThan(80);

    await schedule.locator('tbody tr[data-row="0"]').focus();
    await recordFocus(page);
    for (let i = 1; i < PERIODS; i++) await step(page, 'Tab');
    expect(await focusedRows(page)).toEqual(range(1, PERIODS - 1));
    await expect(page.evaluate(() => document.activeElement?.textContent)).resolves.toMatch(/^Period 600R/);
    // Tab past the last row leaves the table.
    await step(page, 'Tab');
    await expect(activeRow(page)).resolves.toBe(null);
    await step(page, 'Shift+Tab');
    await expect(activeRow(page)).resolves.toBe(String(PERIODS - 1));

    for (let i = 1; i < PERIODS; i++) await step(page, 'ArrowUp');
    expect(await focusedRows(page)).toEqual([null, PERIODS - 1, ...range(PERIODS - 2, 0)]);
    await page.keyboard.press('End');
    await expect.poll(() => activeRow(page)).toBe(String(PERIODS - 1));
    await page.keyboard.press('Home');
    await expect.poll(() => activeRow(page)).toBe('0');
    await page.keyboard.press('PageDown');
    await expect.poll(() => activeRow(page)).toBe('10');
    // Still only a window of rows, wherever the walk went.
    expect(await schedule.locator('tbody tr[data-row]').count()).toBeLessThan(80);
  }, patience(120_000));

  it('selects rows with the keyboard and copies them, drawn or not, as tab-separated text', async () => {
    const schedule = page.getByTestId('amortisation-schedule');
    await schedule.locator('tbody tr[data-row="0"]').focus();
    await page.keyboard.press('Control+A');
    await expect(schedule.locator('tbody tr[aria-selected="true"]').count()).resolves.toBe(await schedule.locator('tbody tr[data-row]').count());
    const copied = await page.evaluate(() => {
      const data = new DataTransfer();
      document.dispatchEvent(new ClipboardEvent('copy', { clipboardData: data, bubbles: true, cancelable: true }));
      return data.getData('text/plain');
    });
    const lines = copied.trimEnd().split('\n');
    expect(lines).toHaveLength(PERIODS + 1);
    expect(lines[0]).toBe('Period\tOpening\tPayment\tContingent rent\tTotal cash\tInterest\tPrincipal\tClosing\tROU dep.\tROU NBV');
    expect(lines[PERIODS]).toMatch(/^Period 600\tR/);
    expect(lines[PERIODS]!.split('\t')).toHaveLength(10);
    await page.keyboard.press('Escape');
    await expect(schedule.locator('tbody tr[aria-selected="true"]').count()).resolves.toBe(0);
  });

  it('draws every schedule row for printing, and the window again afterwards', async () => {
    const rows = page.getByTestId('amortisation-schedule').locator('tbody tr[data-row]');
    // Drawn within the browser's "beforeprint" itself, as print() needs.
    const duringPrint = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return document.querySelectorAll('[data-testid="amortisation-schedule"] tbody tr[data-row]').length;
    });
    expect(duringPrint).toBe(PERIODS);
    // Back to the window once the frame's size is measured again (a resize observer's
    // turn, which a busy machine may take seconds to give).
    const settled = { timeout: patience(15_000) };
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => rows.count(), settled).toBeLessThan(80);
    // The print media query draws them too, unclipped.
    await page.emulateMedia({ media: 'print' });
    await expect.poll(() => rows.count(), settled).toBe(PERIODS);
    const frame = await page.getByTestId('amortisation-schedule').evaluate((el) => ({ client: el.clientHeight, scroll: el.scrollHeight }));
    expect(frame.client).toBe(frame.scroll);
    await page.emulateMedia({ media: null });
    await expect.poll(() => rows.count(), settled).toBeLessThan(80);
  });

  it('prints every schedule row onto paper, from the first period to the last', async () => {
    const pdf = await page.pdf({ format: 'A4' });
    const pdfjs = await import('pdfjs-dist/legacy/build/pdf.mjs');
    const doc = await pdfjs.getDocument({ data: new Uint8Array(pdf) }).promise;
    const periods = new Set<string>();
    for (let n = 1; n <= doc.numPages; n++) {
      const text = await (await doc.getPage(n)).getTextContent();
      // A narrow column may wrap a row's label onto two lines: "Period" above its number.
      const words = text.items.map((item) => ('str' in item ? item.str.trim() : '')).filter(Boolean);
      words.forEach((word, at) => {
        const label = word.match(/^Period (\d+)$/) ?? (word === 'Period' ? words[at + 1]?.match(/^(\d+)$/) : null);
        if (label) periods.add(label[1]!);
      });
    }
    expect(periods.size).toBe(PERIODS);
    expect(periods.has('1') && periods.has(String(PERIODS))).toBe(true);
    // Back on screen, a window of rows again.
    await expect.poll(() => page.getByTestId('amortisation-schedule').locator('tbody tr[data-row]').count()).toBeLessThan(80);
  }, patience(60_000));

  it('keeps every column reachable and readable in the split view at 1440 px', async () => {
    await expectReadableSchedule(page);
  });

  it('walks every journal line across entries not drawn yet and prints every entry', async () => {
    await page.getByRole('tab', { name: 'Journals' }).click();
    const journals = page.getByTestId('journal-entries');
    await journals.locator('tr[data-row="0"]').waitFor();
    const compiled = (await value('get_leases')).leases.find((l: any) => l.input.contract.leaseNumber === 'LONG-600').result;
    const entries = compiled.journals.length;
    const lines = compiled.journals.reduce((n: number, e: any) => n + e.lines.length, 0);
    expect(entries).toBeGreaterThan(1000);
    expect(await journals.locator('section').count()).toBeLessThan(60);

    await journals.locator('tr[data-row="0"]').focus();
    await recordFocus(page);
    for (let i = 1; i <= 150; i++) await step(page, 'Tab');
    expect(await focusedRows(page)).toEqual(range(1, 150));
    await page.keyboard.press('End');
    await expect.poll(() => activeRow(page)).toBe(String(lines - 1));
    const last = compiled.journals[entries - 1];
    const lastLine = last.lines[last.lines.length - 1];
    await expect(page.evaluate(() => document.activeElement?.textContent)).resolves.toContain(lastLine.narration);
    await page.keyboard.press('Home');
    await expect.poll(() => activeRow(page)).toBe('0');

    const duringPrint = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return document.querySelectorAll('[data-testid="journal-entries"] section').length;
    });
    expect(duringPrint).toBe(entries);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => journals.locator('section').count()).toBeLessThan(60);
  }, patience(60_000));

  it('keeps the schedule readable in the smallest window, 900 × 600', async () => {
    const small = await openRegister(900, 600);
    await openSchedule(small, true);
    await expectReadableSchedule(small);
    await small.close();
  });
});

describe('leasedesk payment visualisation of a 600-period lease', () => {
  it('draws the rows of its schedule in view as the dialog scrolls, every row when printed, and the window again afterwards', async () => {
    const page = await openRegister(1280, 800);
    await page.locator('[data-guide-target="register-table"] tbody tr[data-row]', { hasText: 'LONG-600' }).getByRole('button', { name: 'Visualise payments' }).click();
    const dialog = page.getByRole('dialog', { name: 'Payment visualisation · LONG-600' });
    await dialog.locator('.recharts-bar-rectangle').first().waitFor();
    const table = dialog.getByRole('table');
    await expect(table.getAttribute('aria-rowcount')).resolves.toBe(String(PERIODS + 1));
    const rows = table.locator('tbody tr[data-row]');
    const labels = () => rows.locator('th').allTextContents();
    const settled = { timeout: patience(15_000) };
    await expect.poll(() => rows.count(), settled).toBeLessThan(80);
    expect((await labels())[0]).toBe('Period 1');

    // Scrolled to its end, the dialog shows the last period where it belongs.
    await dialog.locator('.ldk-payment-visualisation-body').evaluate((body) => body.scrollTo(0, body.scrollHeight));
    await expect.poll(async () => (await labels()).at(-1), settled).toBe(`Period ${PERIODS}`);
    const last = await rows.last().evaluate((row) => {
      const body = row.closest('.ldk-payment-visualisation-body')!.getBoundingClientRect();
      const box = row.getBoundingClientRect();
      return box.top >= body.top && box.bottom <= body.bottom;
    });
    expect(last).toBe(true);
    expect(await rows.count()).toBeLessThan(80);

    const duringPrint = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return [...document.querySelectorAll('[role="dialog"] tbody tr[data-row] th')].map((cell) => cell.textContent);
    });
    expect(duringPrint).toEqual(range(1, PERIODS).map((n) => `Period ${n}`));
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => rows.count(), settled).toBeLessThan(80);
    await page.close();
  });
});

// The schedule scrolls sideways within its frame, which lies inside the window; every
// amount is right-aligned on one line within its cell, and the last column comes into
// view when the frame is scrolled to its right end.
async function expectReadableSchedule(page: Page): Promise<void> {
  const report = await page.getByTestId('amortisation-schedule').evaluate((frame) => {
    const box = frame.getBoundingClientRect();
    const overflowing = [...frame.querySelectorAll<HTMLElement>('tbody tr[data-row] > *')].filter((cell) => cell.scrollWidth > cell.clientWidth).length;
    const amounts = [...frame.querySelectorAll<HTMLElement>('tbody tr[data-row] td')];
    const aligned = amounts.every((cell) => getComputedStyle(cell).textAlign === 'right' && getComputedStyle(cell).whiteSpace === 'nowrap');
    const singleLine = amounts.every((cell) => cell.getClientRects().length === 1 && cell.clientHeight < 40);
    frame.scrollLeft = frame.scrollWidth;
    const lastHeader = frame.querySelector('thead th:last-child')!.getBoundingClientRect();
    const after = frame.getBoundingClientRect();
    return {
      insideWindow: box.left >= 0 && box.right <= window.innerWidth,
      scrollsSideways: frame.scrollWidth > frame.clientWidth,
      overflowing,
      aligned,
      singleLine,
      lastColumnShown: lastHeader.left >= after.left && lastHeader.right <= after.right + 1,
    };
  });
  expect(report).toEqual({ insideWindow: true, scrollsSideways: report.scrollsSideways, overflowing: 0, aligned: true, singleLine: true, lastColumnShown: true });
}
