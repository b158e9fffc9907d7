// leasedesk in Chromium against its test host, used as a new South African user
// would: amounts typed as the page shows them ("12 850,00", "11,5"), the date
// calendar drawn in the program's colours, the modification dialog worked with the
// keyboard alone, and the chosen year-end kept while leases are opened and closed.
// Every console error on the way fails the test.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { rand } from '../lib/leasedesk';
import { buildDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';

let browser: Browser;
let host: Testhost;

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
});
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

async function value(command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

// A 36-month vehicle lease: 36 monthly payments of R 12 850,00 in arrears at 11,5 %
// a year give a liability of R 389 677,27.
const vehicle = { leaseNumber: 'VH-2024-036', provider: 'Karoo Motor Finance (Pty) Ltd', start: '2024-03-01', end: '2027-02-28' };
const liability = 389677.27;

const activeId = (page: Page) => page.evaluate(() => document.activeElement?.id ?? '');
const activeText = (page: Page) => page.evaluate(() => document.activeElement?.textContent?.trim() ?? '');

describe('leasedesk as a new user finds it', () => {
  let page: Page;
  const consoleErrors: string[] = [];

  afterAll(async () => {
    await page?.close();
  });

  it('reads "12 850,00" and "11,5" as typed and calculates the liability', async () => {
    await value('create_company', { name: 'Karoo Fleet', framework: 'fullIfrs', financialYearEndMonth: 2 });
    page = await browser.context.newPage();
    page.on('console', (message) => {
      if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => consoleErrors.push(String(error)));
    // The register's ready mark shows the morphing shape at this start.
    await page.addInitScript(() => window.localStorage.setItem('leasedesk-loader-variant', '4'));
    await page.setViewportSize({ width: 1440, height: 900 });
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Karoo Fleet', exact: true }).click();
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    await page.locator('[data-guide-target="register-add-lease"]').first().waitFor();
    await page.waitForTimeout(600); // a few frames of the morphing mark

    await page.getByRole('button', { name: 'Add New Lease' }).first().click();
    await page.getByRole('button', { name: 'Continue' }).click();
    await page.getByTestId('lease-form').waitFor();
    await page.locator('#lease-number').fill(vehicle.leaseNumber);
    await page.locator('#provider').fill(vehicle.provider);
    await page.locator('#start-date').fill(vehicle.start);
    await page.locator('#start-date').press('Enter');
    await page.locator('#lease-term-months').fill('36');
    await expect(page.locator('#contract-end-date').inputValue()).resolves.toBe(vehicle.end);
    await page.locator('#ownership-transfer').uncheck();

    const rate = page.locator('#borrowing-rate');
    const payment = page.locator('#payment-amount');
    // Each field is cleared as a user would (select all) and typed key by key.
    await rate.click();
    await page.keyboard.press('Control+A');
    await rate.pressSequentially('11,5');
    await payment.click();
    await page.keyboard.press('Control+A');
    await payment.pressSequentially('12 850,00');
    await expect(payment.inputValue()).resolves.toBe('12 850,00');
    await page.keyboard.press('Tab');
    // Left, each field shows the value it holds in the display form.
    await expect(rate.inputValue()).resolves.toBe('11,5');
    await expect(payment.inputValue()).resolves.toBe('12\u00a0850,00');
    // A text that cannot be read is refused under the field, which keeps its figure.
    await payment.click();
    await page.keyboard.press('Control+A');
    await payment.pressSequentially('12 850,00,00');
    await page.keyboard.press('Tab');
    await page.getByText('Payment amount: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    await expect(payment.inputValue()).resolves.toBe('12\u00a0850,00');
    await page.locator('#payment-timing').selectOption('arrears');
    await page.locator('#payment-interval').selectOption('monthly');

    await page.getByRole('button', { name: 'Compile', exact: true }).click();
    await page.getByText(`Calculations updated · ${vehicle.leaseNumber} · Current`).waitFor();
    await expect(page.locator('[role="tabpanel"]').textContent()).resolves.toContain(rand(liability));
  });

  it('draws the date calendar 19rem wide in the program colours, opened by a click and not by Tab', async () => {
    await page.locator('#provider').focus();
    await page.keyboard.press('Tab');
    await expect(activeId(page)).resolves.toBe('start-date');
    await expect(page.locator('#start-date').getAttribute('aria-expanded')).resolves.toBe('false');
    await expect(page.getByRole('dialog', { name: 'Choose date' }).count()).resolves.toBe(0);

    await page.locator('#start-date').click();
    const popup = page.getByRole('dialog', { name: 'Choose date' });
    await popup.waitFor();
    const look = await popup.evaluate((element) => {
      const style = getComputedStyle(element);
      const grid = element.querySelector('.tolvar-date-grid')!;
      const chosen = element.querySelector('.tolvar-date-day-selected')!;
      const weekday = element.querySelector('.tolvar-date-weekday')!;
      const toggle = element.parentElement!.querySelector('.tolvar-date-toggle')!;
      const field = element.parentElement!.querySelector('input')!.getBoundingClientRect();
      const button = toggle.getBoundingClientRect();
      return {
        width: element.getBoundingClientRect().width,
        fontSize: parseFloat(getComputedStyle(document.documentElement).fontSize),
        position: style.position,
        background: style.backgroundColor,
        colour: style.color,
        grid: getComputedStyle(grid).display,
        columns: getComputedStyle(grid).gridTemplateColumns.split(' ').length,
        chosenBackground: getComputedStyle(chosen).backgroundColor,
        weekdayColour: getComputedStyle(weekday).color,
        buttonInsideField: button.top >= field.top && button.bottom <= field.bottom && button.right <= field.right,
      };
    });
    expect(look).toEqual({
      width: 19 * look.fontSize,
      fontSize: look.fontSize,
      position: 'absolute',
      background: 'rgb(255, 255, 255)',
      colour: 'rgb(15, 27, 45)',
      grid: 'grid',
      columns: 7,
      chosenBackground: 'rgba(37, 194, 176, 0.28)',
      weekdayColour: 'rgb(93, 101, 114)',
      buttonInsideField: true,
    });
    const shots = join(buildDir, 'screenshots');
    mkdirSync(shots, { recursive: true });
    const box = (await page.locator('#start-date').boundingBox())!;
    await page.screenshot({ path: join(shots, 'leasedesk-date-popup-chromium.png'), clip: { x: Math.max(0, box.x - 16), y: Math.max(0, box.y - 40), width: 420, height: 420 } });
    await page.keyboard.press('Escape');
    await popup.waitFor({ state: 'detached' });
  });

  it('saves the lease and keeps a chosen year-end while a lease is opened and closed', async () => {
    await page.getByRole('button', { name: 'Save Lease' }).click();
    await page.getByTestId('lease-saved-notice').getByRole('button', { name: 'Back to register' }).click();
    // The register on disk holds the payment as typed, to the cent.
    expect(JSON.stringify(await value('get_leases'))).toMatch(/"(paymentAmount|amount)":12850(\.0+)?[,}]/);
    const yearEnd = page.getByLabel('Financial year-end', { exact: true });
    await yearEnd.waitFor();
    await yearEnd.selectOption('2025-02-28');
    await page.getByText('As at 2025-02-28').waitFor();

    await page.getByText(vehicle.leaseNumber, { exact: true }).first().click();
    await page.getByText('Day 1 terms are locked for audit integrity.', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Back to register' }).first().click();
    await expect(yearEnd.inputValue()).resolves.toBe('2025-02-28');
    await page.getByRole('button', { name: 'Consolidated Disclosures' }).click();
    await expect(page.locator('[data-guide-target="disclosures-reporting-date"]').inputValue()).resolves.toBe('2025-02-28');
    await page.getByRole('button', { name: 'Portfolio overview' }).click();
    await expect(yearEnd.inputValue()).resolves.toBe('2025-02-28');
  });

  it('works the modification dialog with the keyboard alone', async () => {
    await page.getByText(vehicle.leaseNumber, { exact: true }).first().click();
    const opener = page.getByRole('button', { name: 'Add modification' });
    await opener.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('dialog', { name: 'Add lease modification' });
    await dialog.waitFor();
    await expect(activeId(page)).resolves.toBe('modification-type');

    const controls = await dialog.evaluate(
      (element) => Array.from(element.querySelectorAll<HTMLElement>('button, input, select, textarea, [tabindex]')).filter((e) => e.tabIndex >= 0 && !(e as HTMLButtonElement).disabled).length,
    );
    expect(controls).toBeGreaterThan(3);
    const inside = () => dialog.evaluate((element) => element.contains(document.activeElement));
    for (let i = 0; i < controls; i++) {
      await page.keyboard.press('Tab');
      await expect(inside()).resolves.toBe(true);
    }
    // Round once: back on the first control.
    await expect(activeId(page)).resolves.toBe('modification-type');
    // Shift+Tab: the hint beside the reason's label, then round to the last button.
    await page.keyboard.press('Shift+Tab');
    await expect(page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).resolves.toBe('More information');
    await page.keyboard.press('Shift+Tab');
    await expect(activeText(page)).resolves.toBe('Apply modification');
    await expect(page.getByRole('dialog', { name: 'Choose date' }).count()).resolves.toBe(0);

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await expect(activeText(page)).resolves.toBe('Add modification');
  });

  it('works the archive dialog of a lease with the keyboard alone', async () => {
    await page.getByRole('button', { name: 'Back to register' }).first().click();
    const remove = page.locator('[data-guide-target="register-table"] tbody tr').filter({ hasText: vehicle.leaseNumber }).getByRole('button', { name: 'Delete' });
    await remove.focus();
    await page.keyboard.press('Enter');
    const dialog = page.getByRole('alertdialog', { name: 'Archive & Delete' });
    await dialog.waitFor();
    await expect(activeText(page)).resolves.toBe('Cancel');
    for (const expected of ['Save Archive & Delete', 'Cancel', 'Save Archive & Delete']) {
      await page.keyboard.press('Tab');
      await expect(activeText(page)).resolves.toBe(expected);
    }
    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    await expect(activeText(page)).resolves.toBe('Delete');
    expect((await value('get_leases')).leases).toHaveLength(1);
  });

  it('logged no console error on the whole road', () => {
    expect(consoleErrors).toEqual([]);
  });
});
