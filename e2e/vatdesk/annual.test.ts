// The annual working paper in Chromium against the test host: the four yearly figures
// typed as the page shows amounts, an explanation refused until complete, preparation
// refused without a name, and the monthly period opened from its table.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { openVatdesk, setUpClient, sleep, textPdf, vat201Lines } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const session = browserSession('vatdesk');

const stored = () => readFileSync(join(session.host.dataDir, 'vatdesk-workbook.json'), 'utf8');

describe('annual reconciliation', () => {
  it('takes four figures, refuses an incomplete explanation and a preparation without a name, and changes nothing stored on a refusal', async () => {
    const { page, saves } = await openVatdesk(session.browser, session.host);
    await setUpClient(page, { name: 'Annual Co', vatNumber: '4123456789', month: 'February', year: 2025 });
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Upload VAT201 PDF' }).click();
    await (await chooser).setFiles(await textPdf(vat201Lines('202501')));
    await page.getByRole('button', { name: 'Import VAT201 for 202501' }).click();
    await page.getByTestId('monthly-reconciliation-page').waitFor();
    await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();
    await page.getByRole('button', { name: 'Open annual reconciliation' }).click();
    const annual = page.getByRole('main', { name: 'Annual reconciliation' });
    await annual.waitFor();
    const message = annual.getByTestId('annual-message');

    const figures: Array<[string, string]> = [
      ['Financial-statement revenue or sales', 'R 90 000,00'],
      ['Standard-rated sales per financial statements', '85.000,00'],
      ['Output VAT activity per books for the year', '15,000.00'],
      ['Input VAT activity per books for the year', '6 000'],
    ];
    for (const [label, text] of figures) {
      await annual.getByLabel(label).fill(text);
      await annual.getByLabel(label).press('Tab');
    }
    await expect.poll(() => message.textContent()).toBe('Annual input updated. Preparation was reopened for review.');
    const output = annual.getByTestId('comparison-outputVatComparison');
    expect((await output.textContent())!.replace(/\u00a0/g, ' ')).toContain('Still to explainR 0,00');
    await annual.getByLabel('Financial-statement revenue or sales').fill('abc');
    await annual.getByLabel('Financial-statement revenue or sales').press('Tab');
    // Refused under the field, which shows the figure it held, read back as typed before.
    await annual.getByText('Financial-statement revenue or sales: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    expect(await annual.getByLabel('Financial-statement revenue or sales').inputValue()).toBe('90\u00a0000,00');

    await sleep(1200);
    const settled = stored();
    const count = saves.length;
    await annual.getByRole('button', { name: 'Add an explanation' }).click();
    const item = annual.getByRole('article', { name: 'New explanation' });
    await item.getByRole('checkbox').click();
    await expect
      .poll(() => message.textContent())
      .toBe('Complete this annual item before acceptance: needs a non-zero signed amount; needs a description; needs a reason; needs an evidence reference before acceptance.');
    expect(await item.getByRole('checkbox').isChecked()).toBe(false);

    await annual.getByRole('checkbox', { name: 'Mark annual working paper as prepared' }).click();
    await expect.poll(() => message.textContent()).toBe('Enter the preparer name before marking the annual working paper as prepared.');
    expect(await annual.getByRole('checkbox', { name: 'Mark annual working paper as prepared' }).isChecked()).toBe(false);
    // Only the added explanation was saved; the refusals added nothing.
    await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(count + 1);
    const after = JSON.parse(stored());
    const before = JSON.parse(settled);
    expect(after.clients[0].annualReconciliation.preparationComplete).toBe(false);
    expect(after.clients[0].annualReconciliation.reconcilingItems).toHaveLength(1);
    expect(after.clients[0].annualReconciliation.financialStatementInputs).toEqual(before.clients[0].annualReconciliation.financialStatementInputs);
    expect(before.clients[0].annualReconciliation.financialStatementInputs).toMatchObject({
      revenueOrSales: 90000, standardRatedSales: 85000, outputVatPerBooks: 15000, inputVatPerBooks: 6000,
    });

    // Eleven months lack a return, so the period list starts open.
    await annual.getByRole('row', { name: /202501/ }).getByRole('button', { name: 'Open monthly' }).click();
    await page.getByTestId('monthly-reconciliation-page').waitFor();
    await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('active-client-name');
    await page.close();
  });
});
