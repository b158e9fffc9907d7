// @vitest-environment jsdom
import { cleanup, render, screen, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { ImportOutcomeBadge, PeriodStatusBadge, WorkingPaperStatusPill } from '../components/StatusBadges.tsx';
import { withComputation } from '../engine/monthly.ts';
import { formatLocalDateTime } from '../lib/format.ts';
import { period, values } from '../testing/fixtures.ts';
import { recordManualOverride } from '../vat201/overrides.ts';
import { buildMonthlyChecklist } from './checklist.ts';
import { MonthlyCompletionCard } from './MonthlyCompletionCard.tsx';
import { Vat201ImportReviewPanel } from './Vat201ImportReviewPanel.tsx';
import { Vat201ValuesPanel } from './Vat201ValuesPanel.tsx';
import { vat201ValueSourceLabel } from './boxGroups.ts';

beforeAll(() => {
  process.env.TZ = 'Africa/Johannesburg';
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const boxRow = (code: string) => document.querySelector(`[data-box="${code}"]`) as HTMLElement;
const amountOf = (code: string) => boxRow(code).querySelector('.vat-values-amount')?.textContent;

describe('Vat201ValuesPanel', () => {
  it('shows an explicit zero as 0,00, a blank and a text as —, and the details', () => {
    const v = values({ standardRateSuppliesBox1: 0, zeroRateExcludingExportsBox2: null, totalOutputTaxBox13: 1234.5, tradingName: 'Acme' });
    (v as Record<string, unknown>).exemptAndNonSuppliesBox3 = '1 000,00';
    render(<Vat201ValuesPanel values={v} sourceFileName="june.pdf" manuallyEdited />);
    expect([amountOf('1'), amountOf('2'), amountOf('3'), amountOf('13')]).toEqual(['0,00', '—', '—', '1\u00a0234,50']);
    expect(boxRow('13').className).toBe('vat-values-total');
    expect(boxRow('1').className).toBe('');
    expect(screen.getByText('Trading name').nextSibling?.textContent).toBe('Acme');
    expect(screen.getByText('VAT number').nextSibling?.textContent).toBe('—');
    expect(screen.getByText('Source file').nextSibling?.textContent).toBe('june.pdf');
    expect(screen.getByText('Manual adjustment recorded on imported VAT201 values.')).toBeTruthy();
    expect(document.querySelectorAll('[data-box]')).toHaveLength(31);
    expect([vat201ValueSourceLabel(0), vat201ValueSourceLabel(null), vat201ValueSourceLabel(5), vat201ValueSourceLabel(5, true)]).toEqual([
      'Calculated/imported zero', 'Blank on VAT201', 'Imported value', 'Manually adjusted',
    ]);
  });
});

describe('Vat201ImportReviewPanel', () => {
  const open = period({ vat201: { totalOutputTaxBox13: 150, totalInputTaxBox19: 50 }, warnings: ['Could not parse box 20 from VAT201.'] });

  it('an open Box 20 item, then resolved with value, actor and local time', () => {
    const { unmount } = render(<Vat201ImportReviewPanel period={open} />);
    const item = screen.getByText('Box 20 — VAT payable / refundable before diesel').closest('li') as HTMLElement;
    expect(item.className).toContain('vat-review-item--open');
    expect(within(item).getByText('Review required')).toBeTruthy();
    expect(item.textContent).toContain('Tolvar could not read a value for VAT payable / refundable before diesel.');
    expect(item.textContent).toContain('Source evidence: Could not parse box 20 from VAT201.');
    unmount();

    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-03-01T08:05:09.000Z'));
    render(<Vat201ImportReviewPanel period={recordManualOverride(open, 'vatPayableRefundableBox20', 1234.5, 'Per PDF', 'A. Preparer')} />);
    const resolved = screen.getByText('Box 20 — VAT payable / refundable before diesel').closest('li') as HTMLElement;
    expect(resolved.className).toContain('vat-review-item--resolved');
    expect(within(resolved).getByText('Resolved')).toBeTruthy();
    // 08:05:09 UTC is 10:05:09 in Johannesburg.
    expect(resolved.textContent).toContain(
      'Reviewed. A manual value of R 1\u00a0234,50 was recorded by A. Preparer on 2026-03-01 10:05:09. The original blank or unreadable source evidence remains in source history.',
    );
  });

  it('a warning that names no box keeps its own wording; no warnings shows nothing', () => {
    const p = period({ vat201: { totalOutputTaxBox13: 1 }, warnings: ['Tax period could not be read from the VAT201 text.'] });
    const { container, unmount } = render(<Vat201ImportReviewPanel period={p} />);
    expect(screen.getByText('VAT201 import review item')).toBeTruthy();
    expect(container.textContent).toContain('The VAT201 was imported, but this source item still needs review.');
    unmount();
    const { container: empty } = render(<Vat201ImportReviewPanel period={period({ vat201: { totalOutputTaxBox13: 1 } })} />);
    expect(empty.innerHTML).toBe('');
  });
});

describe('formatLocalDateTime', () => {
  it.each([
    ['2026-03-01T22:30:00.000Z', '', '2026-03-02 00:30:00'],
    ['not a time', 'not a time', 'not a time'],
    ['  ', 'x', 'x'],
    [null, '', ''],
  ])('%j', (value, fallback, expected) => expect(formatLocalDateTime(value, fallback)).toBe(expected));
});

describe('badges and the completion card', () => {
  it.each([
    [<PeriodStatusBadge status="Incomplete" />, 'neutral'],
    [<PeriodStatusBadge status="Reconciled" />, 'done'],
    [<PeriodStatusBadge status="Reconciled with accepted items" />, 'done-light'],
    [<PeriodStatusBadge status="Component mismatch" />, 'attention'],
    [<PeriodStatusBadge status="Unexplained difference" />, 'attention-light'],
    [<PeriodStatusBadge status="Review required" />, 'attention'],
    [<PeriodStatusBadge status="Something new" />, 'neutral'],
    [<ImportOutcomeBadge outcome="Not imported" />, 'neutral'],
    [<ImportOutcomeBadge outcome="Imported successfully" />, 'done'],
    [<ImportOutcomeBadge outcome="Imported with review items" />, 'attention'],
    [<WorkingPaperStatusPill status="In progress" />, 'neutral'],
    [<WorkingPaperStatusPill status="Review required" />, 'attention'],
    [<WorkingPaperStatusPill status="Complete" />, 'done'],
  ])('%#', (element, tone) => {
    const { container } = render(element);
    expect((container.firstChild as HTMLElement).dataset.tone).toBe(tone);
  });

  it('lists the remaining steps with the period status badge', () => {
    const computed = withComputation(period({ vat201: { totalOutputTaxBox13: 100, totalInputTaxBox19: 40, vatPayableRefundableBox20: 210 }, books: { booksOutputVat: 100, booksInputVat: 40 } }), '');
    render(<MonthlyCompletionCard checklist={buildMonthlyChecklist(computed, 'en-ZA')} />);
    expect(screen.getByRole('heading', { name: 'A VAT difference remains unexplained' })).toBeTruthy();
    expect(screen.getByText('Unexplained difference').dataset.tone).toBe('attention-light');
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual(['Correct or explain the remaining net VAT balance of R 150,00.']);
  });
});
