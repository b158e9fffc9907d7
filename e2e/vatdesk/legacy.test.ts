// A first-version store opened in Chromium against the test host: the migrated client's
// overview, the monthly page's legacy evidence beside the books, the annual page's scope
// card and its table of how the VAT201 totals were added, and the migrated store saved.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { openVatdesk } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const FILE = 'vatdesk-workbook.json';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

async function withHost<T>(body: (host: Testhost) => Promise<T>): Promise<T> {
  const host = await startTesthost('vatdesk');
  try {
    return await body(host);
  } finally {
    await host.stop();
  }
}

const V1_STORE = {
  clientName: 'Old Farm CC',
  vatNumber: '4123456789',
  updatedAt: '2024-12-01T10:00:00.000Z',
  periods: [
    {
      id: 'june', startDate: '2024-06-01', endDate: '2024-06-30', periodType: 'monthly', periodLabel: 'June 2024', status: 'Reviewed',
      vat201Output: 15000, vat201Input: 6000, vat201Net: 9000, booksOutput: 15000, booksInput: 6000, booksNet: 9000,
      paymentsRefunds: -1250.5, explanation: 'Agreed to the June ledger', reviewerNote: '',
    },
    {
      id: 'feb', startDate: '2025-02-01', endDate: '2025-02-28', periodType: 'monthly', periodLabel: '', status: '',
      booksOutput: 3000, booksInput: 1000, booksNet: 2000,
    },
    { id: 'bad', startDate: '2025-03-01', endDate: '2025-02-30', vat201Output: 1 },
  ],
};

const text = async (locator: Locator) => (await locator.innerText()).replace(/\u00a0/g, ' ').replace(/\s+/g, ' ').trim();

// The label–value pairs of a definition list, in order.
async function pairs(list: Locator): Promise<Array<[string, string]>> {
  const terms = await list.locator('dt').allTextContents();
  const values = await list.locator('dd').allTextContents();
  return terms.map((term, i) => [term, values[i]!.replace(/\u00a0/g, ' ')]);
}

describe('a first-version store', () => {
  it('opens as one custom client whose migrated periods and annual page show the legacy evidence, and is saved migrated', () =>
    withHost(async (host) => {
      writeFileSync(join(host.dataDir, FILE), JSON.stringify(V1_STORE));
      const { page, saves } = await openVatdesk(browser, host);
      await page.getByRole('heading', { name: 'Old Farm CC', level: 2 }).waitFor();
      expect(await page.evaluate(() => document.activeElement?.id)).toBe('active-client-name');
      expect(await page.locator('tr[data-period]').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-period')))).toEqual(['202406', '202502']);

      // The migrated store is saved back once, 800 ms after start.
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(1);
      // The save is counted once the host has answered it; the file holds it by then.
      const read = () => JSON.parse(readFileSync(join(host.dataDir, FILE), 'utf8'));
      await expect.poll(() => read().version, { timeout: patience(5000) }).toBe(2);
      const saved = read();
      expect(saved.clients[0]).toMatchObject({ clientName: 'Old Farm CC', periodType: 'custom', financialYear: 2025, financialYearEndMonth: 2 });
      expect(saved.clients[0].legacyMigrationEvidence.quarantinedPeriods).toEqual([V1_STORE.periods[2]]);

      // The June period: its values came without a PDF, so they need review; the old record is shown for reference.
      await page.locator('tr[data-period="202406"]').getByRole('button', { name: 'Open monthly working paper' }).click();
      const monthly = page.getByTestId('monthly-reconciliation-page');
      const legacy = monthly.getByRole('region', { name: 'Legacy V1 migration evidence' });
      await legacy.waitFor();
      expect(await text(legacy.getByRole('heading'))).toBe('Legacy V1 values — reference only');
      expect(await pairs(legacy.locator('dl'))).toEqual([
        ['Original period label', 'June 2024'],
        ['Original period type', 'monthly'],
        ['Original status', 'Reviewed'],
        ['Explicit legacy books net', 'R 9 000,00'],
        ['Payments / refunds control', 'R -1 250,50'],
        ['Legacy explanation', 'Agreed to the June ledger'],
        ['Legacy reviewer note', '—'],
      ]);
      expect(await text(monthly)).toContain('Legacy V1 manual entry (no PDF provenance)');
      await monthly.getByRole('button', { name: '← Back to Vatdesk overview' }).click();

      // February kept only books figures: no return, the old blanks shown as dashes.
      await page.locator('tr[data-period="202502"]').getByRole('button', { name: 'Open monthly working paper' }).click();
      const february = page.getByTestId('monthly-reconciliation-page').getByRole('region', { name: 'Legacy V1 migration evidence' });
      expect(await pairs(february.locator('dl'))).toEqual([
        ['Original period label', '—'],
        ['Original period type', 'monthly'],
        ['Original status', '—'],
        ['Explicit legacy books net', 'R 2 000,00'],
        ['Payments / refunds control', '—'],
        ['Legacy explanation', '—'],
        ['Legacy reviewer note', '—'],
      ]);
      await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();

      // The annual page asks for the scope to be confirmed, counting the period set aside.
      await page.getByRole('button', { name: 'Open annual reconciliation' }).click();
      const annual = page.getByRole('main', { name: 'Annual reconciliation' });
      expect(await text(annual.getByTestId('annual-legacy-scope'))).toBe(
        'Legacy V1 migration scope needs confirmation V1 did not store a client financial-year configuration or source-PDF provenance. ' +
          'Current periods remain reviewable, and 1 invalid or ambiguous legacy period(s) remain preserved in migration evidence. Confirm the supported current scope below.',
      );
      expect(await annual.getByText('Is this meant to be a partial or custom year?').count()).toBe(1);
      expect(await text(annual)).toContain(
        'Review the V1 migration scope, including 1 quarantined legacy period(s), and document the current annual scope.',
      );

      // How the totals were added: June's three boxes are the only imported values.
      const detail = annual.getByTestId('annual-totals-detail');
      await detail.getByText('See how Tolvar added the VAT201 boxes').click();
      const row = (key: string) => detail.locator(`tr[data-total="${key}"]`);
      expect(await text(row('outputVat'))).toBe('Total output VAT Authoritative direct VAT201 total Directly imported Box 13 R 15 000,00');
      expect(await text(row('payableRefundableBeforeDiesel'))).toBe(
        'VAT payable / (refundable) before diesel Authoritative signed direct VAT201 total Directly imported Box 20 (payable positive; refundable negative) R 9 000,00',
      );
      expect(await text(row('standardRateExclusiveTotal'))).toBe(
        'Total standard-rated supplies (VAT-exclusive) Calculated VAT201 basis Calculated (Box 1 − Box 4) + (Box 1A − Box 4A) ' +
          'Unavailable Blank source value in 202406. No zero has been assumed.',
      );
      expect(await row('standardRateExclusiveTotal').locator('td.vat-text-warn').count()).toBe(1);
      expect(await row('outputVat').locator('td.vat-text-warn').count()).toBe(0);
      const sales = detail.getByRole('table', { name: 'Sales and supplies' });
      const vat = detail.getByRole('table', { name: 'Output, input and net VAT' });
      expect(await sales.locator('tbody tr').count()).toBe(11);
      expect(await vat.locator('tbody tr').count()).toBe(12);
      expect(await vat.locator('tbody tr').first().getAttribute('data-total')).toBe('outputVat');
      await page.close();
    }));

  it('says no imported value exists, rather than a zero, for a year without returns', () =>
    withHost(async (host) => {
      writeFileSync(
        join(host.dataDir, FILE),
        JSON.stringify({
          version: 2, activeClientId: 'c1', updatedAt: '2025-01-01T00:00:00.000Z',
          clients: [{ id: 'c1', clientName: 'Empty Co', vatNumber: '', financialYear: 2025, financialYearEndMonth: 2, periodType: 'custom', periods: [] }],
        }),
      );
      const { page } = await openVatdesk(browser, host);
      await page.getByRole('button', { name: 'Open annual reconciliation' }).click();
      const detail = page.getByRole('main', { name: 'Annual reconciliation' }).getByTestId('annual-totals-detail');
      await detail.getByText('See how Tolvar added the VAT201 boxes').click();
      const amounts = await detail.locator('tbody td:last-child').allTextContents();
      expect(amounts).toHaveLength(23);
      for (const amount of amounts) expect(amount).toBe('UnavailableNo supported imported source values are available. No zero has been assumed.');
      expect(await page.getByRole('main', { name: 'Annual reconciliation' }).getByTestId('annual-legacy-scope').count()).toBe(0);
      await page.close();
    }));
});
