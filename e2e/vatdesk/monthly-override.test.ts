// The monthly page's manual VAT201 correction in Chromium against the test host: the
// box of the open review item preselected, each refusal changing nothing on disk and
// sending no save, and the two kinds of recorded correction; then the panel shown for a
// workspace location whose period no longer exists.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { DEFAULT_BOXES, openVatdesk, setUpClient, sleep, textPdf, vat201Lines } from '../lib/vatdesk';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost;
beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('vatdesk')]);
});
afterAll(async () => {
  await Promise.all([host?.stop(), browser?.close()]);
});

const stored = () => readFileSync(join(host.dataDir, 'vatdesk-workbook.json'), 'utf8');
const periodOf = (code: string) => JSON.parse(stored()).clients[0].periods.find((p: { periodCode: string }) => p.periodCode === code);

/** A return for January whose Box 14 could not be read: one open review item, for Box 14. */
async function januaryWithoutBox14(page: Page): Promise<void> {
  const boxes: Record<string, string> = { ...DEFAULT_BOXES };
  delete boxes['14'];
  const chooser = page.waitForEvent('filechooser');
  await page.locator('tr[data-period="202501"]').getByRole('button', { name: 'Upload VAT201' }).click();
  await (await chooser).setFiles(await textPdf(vat201Lines('202501', '4123456789', boxes)));
  const panel = page.getByRole('region', { name: 'Review before importing' });
  await panel.waitFor({ timeout: patience(30_000) });
  await panel.getByRole('button', { name: /^Import/ }).click();
  await page.getByTestId('monthly-reconciliation-page').waitFor();
}

describe('manual VAT201 correction', () => {
  it('refuses a blank or unreadable value and a missing reason without saving, then records corrections tied to the source', async () => {
    const { page, saves } = await openVatdesk(browser, host);
    await setUpClient(page, { name: 'Override Co', vatNumber: '4123456789', month: 'February', year: 2025 });
    await januaryWithoutBox14(page);
    const monthly = page.getByTestId('monthly-reconciliation-page');
    const form = monthly.getByRole('form', { name: 'Record manual VAT201 correction' });
    const box = form.getByLabel('VAT201 box');
    const value = form.getByLabel('Current value');
    const reason = form.getByLabel('Reason and supporting evidence');
    const feedback = monthly.getByTestId('monthly-feedback');
    expect(await box.inputValue()).toBe('14');
    expect(await box.locator('option').count()).toBe(31);

    await sleep(1200);
    const settled = stored();
    const count = saves.length;
    const VALUE_REFUSED = 'Enter a valid numeric replacement value, including zero only when the source shows zero.';
    const REASON_REFUSED = 'Explain why the manual VAT201 value is supported by the source.';
    const refusals: Array<[string, string, string]> = [
      ['', 'Agreed to the signed VAT201', VALUE_REFUSED],
      ['   ', 'Agreed to the signed VAT201', VALUE_REFUSED],
      ['abc', 'Agreed to the signed VAT201', VALUE_REFUSED],
      ['R 2 000,00 R', 'Agreed to the signed VAT201', VALUE_REFUSED],
      ['-', 'Agreed to the signed VAT201', VALUE_REFUSED],
      ['2 000,00', '', REASON_REFUSED],
      ['2 000,00', '   ', REASON_REFUSED],
    ];
    const submit = async (typed: string, why: string) => {
      await value.fill(typed);
      await reason.fill(why);
      await form.getByRole('button', { name: 'Record override' }).click();
    };
    for (const [typed, why, message] of refusals) {
      // First the other refusal, so that each case is seen to change the message.
      const other = message === VALUE_REFUSED ? REASON_REFUSED : VALUE_REFUSED;
      await (other === VALUE_REFUSED ? submit('', 'x') : submit('1', ''));
      await expect.poll(() => feedback.textContent(), { timeout: patience(5000) }).toContain(other);
      await submit(typed, why);
      await expect.poll(() => feedback.textContent(), { timeout: patience(5000) }).toContain(message);
      // Refused: the typed texts stay for correcting, no override is shown.
      expect(await value.inputValue()).toBe(typed);
      expect(await monthly.getByText('Manual override evidence').count()).toBe(0);
    }
    await sleep(1200);
    expect(saves.length).toBe(count);
    expect(stored()).toBe(settled);

    // Box 14 as the page shows amounts: the open review item is resolved by it.
    await value.fill('2 000,00');
    await reason.fill('Agreed to the signed VAT201');
    await reason.press('Enter');
    await expect
      .poll(() => feedback.textContent())
      .toContain('Box 14 correction recorded. The matching active-source review item is resolved and the original evidence is retained.');
    expect(await value.inputValue()).toBe('');
    expect(await reason.inputValue()).toBe('');
    // Box 20 has no review item: an override with its evidence.
    await box.selectOption('20');
    await value.fill('(500)');
    await reason.fill('Refund per the corrected return');
    await form.getByRole('button', { name: 'Record override' }).click();
    await expect.poll(() => feedback.textContent()).toContain('Box 20 manual override recorded with source-linked evidence.');

    await expect.poll(() => periodOf('202501').vat201ManualOverrides?.length ?? 0, { timeout: patience(5000) }).toBe(2);
    const period = periodOf('202501');
    expect(period.vat201ManualOverrides.map((o: Record<string, unknown>) => [o.field, o.originalValue, o.currentValue, o.reason, o.sourceId])).toEqual([
      ['capitalGoodsInputBox14', null, 2000, 'Agreed to the signed VAT201', period.vat201ActiveSourceId],
      ['vatPayableRefundableBox20', 9000, -500, 'Refund per the corrected return', period.vat201ActiveSourceId],
    ]);
    expect(period.vat201).toMatchObject({ capitalGoodsInputBox14: 2000, vatPayableRefundableBox20: -500 });
    expect(period.vat201Sources[0].parsedValues.capitalGoodsInputBox14).toBeNull();
    const evidence = monthly.locator('.vat-subpanel', { has: page.getByRole('heading', { name: 'Manual override evidence' }) });
    expect(await evidence.locator('li').count()).toBe(2);
    await page.close();
  });
});

// React keeps the workspace location in the app's reducer; the page offers no road to a
// location whose period is gone, so the test sets one through that reducer's dispatch.
async function openMissingPeriod(page: Page): Promise<void> {
  await page.evaluate(() => {
    const root = document.querySelector('.vat-app') as unknown as Record<string, unknown>;
    const key = Object.keys(root).find((name) => name.startsWith('__reactFiber$'))!;
    type Queue = { dispatch?: (action: unknown) => void; lastRenderedState?: unknown };
    type Hook = { memoizedState: unknown; queue: Queue | null; next: Hook | null };
    type Fiber = { memoizedState: Hook | null; return: Fiber | null };
    // The element's fiber may be the older of React's two copies, whose hooks hold the
    // state of an earlier render; the hook's queue is shared by both copies and holds
    // the state last drawn.
    for (let fiber = root[key] as Fiber | null; fiber; fiber = fiber.return) {
      for (let hook = fiber.memoizedState; hook && typeof hook === 'object' && 'next' in hook; hook = hook.next) {
        const drawn = hook.queue && 'lastRenderedState' in hook.queue ? hook.queue.lastRenderedState : hook.memoizedState;
        const state = drawn as { kind?: string; clientId?: string } | null;
        if (state?.kind === 'overview' && hook.queue?.dispatch) {
          hook.queue.dispatch({ type: 'open-monthly', clientId: state.clientId, periodId: 'removed-period' });
          return;
        }
      }
    }
    throw new Error('no workspace location found');
  });
}

describe('a workspace location that is gone', () => {
  it('shows the unavailable-link panel, whose button returns to the overview with focus on the client', async () => {
    const { page, saves } = await openVatdesk(browser, host);
    await page.getByRole('heading', { name: 'Override Co', level: 2 }).waitFor();
    await sleep(1200);
    const count = saves.length;
    await openMissingPeriod(page);
    const panel = page.getByRole('region', { name: 'This saved workspace link is no longer available' });
    await panel.waitFor();
    expect((await panel.innerText()).replace(/\s+/g, ' ').trim()).toBe(
      'WORKING PAPER UNAVAILABLE This saved workspace link is no longer available The client or period may have changed since this working paper was opened. ' +
        'Return to the overview and choose a current period. Back to Vatdesk overview',
    );
    expect(await page.getByTestId('monthly-reconciliation-page').count()).toBe(0);
    await panel.getByRole('button', { name: 'Back to Vatdesk overview' }).press('Enter');
    await page.getByRole('heading', { name: 'Override Co', level: 2 }).waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('active-client-name');
    await sleep(1000);
    expect(saves.length).toBe(count);
    await page.close();
  });
});
