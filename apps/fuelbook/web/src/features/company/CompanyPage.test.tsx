// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { claimFixture } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { CompanyPage } from './CompanyPage.tsx';

afterEach(cleanup);

const type = (label: string, text: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: text } });

describe('company page', () => {
  it('keeps ten digits of a VAT number typed with dashes and spaces, and refuses nine', async () => {
    const page = await renderWithDocument(<CompanyPage />, { ...claimFixture(), business: { ...claimFixture().business, vatNumber: '' } });
    type('VAT number', '412-345 678');
    expect((screen.getByLabelText('VAT number') as HTMLInputElement).value).toBe('412345678');
    fireEvent.click(screen.getByRole('button', { name: 'Save company' }));
    expect(screen.getByRole('alert').textContent).toBe('VAT number must be exactly 10 digits.');
    expect(page.store().doc.business.vatNumber).toBe('');

    type('VAT number', '412-345 6789 12');
    type('Reviewer initials', 'hgabcdef');
    type('Company name', '  Rietvlei Boerdery ');
    fireEvent.click(screen.getByRole('button', { name: 'Save company' }));
    await waitFor(() => expect(page.saved().business).toMatchObject({ vatNumber: '4123456789', reviewerInitials: 'HGABCD', name: 'Rietvlei Boerdery' }));
    expect(screen.getByRole('status').textContent).toMatch(/^Saved at /);
  });

  it('with five companies disables adding with the limit sentence; each company keeps its own purchases', async () => {
    const page = await renderWithDocument(<CompanyPage />, claimFixture());
    const first = page.store().activeEntityId;
    expect(page.store().doc.purchases).toHaveLength(1);
    for (let n = 2; n <= 5; n++) {
      type('New company name (optional)', `Farm ${n}`);
      fireEvent.click(screen.getByRole('button', { name: 'Add company' }));
      await waitFor(() => expect(page.store().entities).toHaveLength(n));
      await waitFor(() => expect(screen.getByRole('status').textContent).toBe('New company opened. Finish the short setup for this company when you are ready.'));
      expect(page.store().doc.purchases).toEqual([]);
    }
    expect(screen.getByLabelText('New company name (optional)')).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Add company' })).toHaveProperty('disabled', true);
    expect(screen.getByText('You already have 5 companies. Remove one before adding another.')).toBeTruthy();
    expect(screen.getByText('5 of 5 used')).toBeTruthy();
    expect(screen.getAllByRole('button', { name: 'Desktop app required' })).toHaveLength(5);

    const row = document.querySelector(`[data-entity-id="${first}"]`)!;
    await act(async () => fireEvent.click(row.querySelector('button')!));
    await waitFor(() => expect(page.store().activeEntityId).toBe(first));
    expect(page.store().doc.purchases.map((p) => p.invoiceNumber)).toEqual(['INV-100']);
  });
});
