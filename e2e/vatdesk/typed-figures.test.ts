// Books amounts typed into vatdesk's monthly working paper as South African accountants
// type them, in Chromium against the test host: read as typed, shown back in the display
// form, carried into the books net VAT and the saved workbook; a text that cannot be
// read is refused under its field and the previous figure stays.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { openVatdesk, setUpClient } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const session = browserSession('vatdesk');

const plain = (text: string | null) => (text ?? '').replace(/[\u00a0\u202f]/g, ' ');

describe('typed books amounts in vatdesk', () => {
  it('reads "R 12 850,00" and "12,850.00", refuses "1,2,3" and keeps the figure', async () => {
    const { page } = await openVatdesk(session.browser, session.host);
    await setUpClient(page, { name: 'Comma Traders (Pty) Ltd', month: 'February', year: 2026 });
    await page.locator('tr[data-period]').first().getByRole('button', { name: 'Open monthly working paper' }).click();
    const monthly = page.getByTestId('monthly-reconciliation-page');
    const output = monthly.getByLabel('Output VAT per books');
    const input = monthly.getByLabel('Input VAT per books');
    const retype = async (field: typeof output, text: string) => {
      await field.focus();
      await page.keyboard.press('Control+A');
      await page.keyboard.type(text);
      await page.keyboard.press('Tab');
    };

    await retype(output, 'R 12 850,00');
    await retype(input, '3 400,50');
    expect(await output.inputValue()).toBe('12\u00a0850,00');
    expect(await input.inputValue()).toBe('3\u00a0400,50');
    await expect.poll(async () => plain(await monthly.getByTestId('books-net').textContent())).toBe('R 9 449,50');

    await retype(output, '12,850.00');
    expect(await output.inputValue()).toBe('12\u00a0850,00');
    await retype(output, '1,2,3');
    await monthly.getByText('Output VAT per books: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.').waitFor();
    expect(await output.inputValue()).toBe('12\u00a0850,00');
    expect(plain(await monthly.getByTestId('books-net').textContent())).toBe('R 9 449,50');

    const stored = () => JSON.parse(readFileSync(join(session.host.dataDir, 'vatdesk-workbook.json'), 'utf8'));
    const booksOf = () => {
      const periods = stored().clients[0].periods as Array<{ books?: { booksOutputVat?: number; booksInputVat?: number } }>;
      return periods.map((period) => period.books).find((books) => books?.booksOutputVat !== undefined && books.booksOutputVat !== null);
    };
    await expect.poll(() => booksOf()?.booksOutputVat, { timeout: patience(10_000) }).toBe(12850);
    expect(booksOf()?.booksInputVat).toBe(3400.5);
    await page.close();
  });
});
