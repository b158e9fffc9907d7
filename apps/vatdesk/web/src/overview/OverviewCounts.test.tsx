// @vitest-environment jsdom
// The overview's year figures: a known difference shows, in amber, beside the count of
// periods not yet worked.
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { OverviewCounts } from './OverviewCounts.tsx';

afterEach(cleanup);


function unexplainedCell() {
  const label = screen.getByText('Unexplained balance');
  return label.parentElement as HTMLElement;
}

describe('OverviewCounts', () => {
  it.each<[string, { total: number; workedPeriods: number; unworkedPeriods: number }, number, string[], boolean]>([
    ['no books anywhere', { total: 0, workedPeriods: 0, unworkedPeriods: 6 }, 0, ['—', 'Awaiting books figures'], false],
    ['R 515,00 in one period, five not worked', { total: 515, workedPeriods: 1, unworkedPeriods: 5 }, 1, ['515,00', 'Known periods only · 5 periods not yet worked'], true],
    ['a negative known difference, one not worked', { total: -0.01, workedPeriods: 5, unworkedPeriods: 1 }, 5, ['-0,01', 'Known periods only · 1 period not yet worked'], true],
    ['every period worked and agreeing', { total: 0, workedPeriods: 6, unworkedPeriods: 0 }, 6, ['0,00'], false],
  ])('%s', (_, unexplained, booksCompleted, texts, amber) => {
    render(<OverviewCounts periods={6} imported={6} booksCompleted={booksCompleted} unexplained={unexplained} reviewItems={0} />);
    const cell = unexplainedCell();
    const values = [...cell.querySelectorAll('dd')].map((dd) => dd.textContent!.replace(/\u00a0/g, ' ').replace('−', '-'));
    expect(values).toEqual(texts);
    expect(cell.querySelector('dd')!.classList.contains('vat-text-warn')).toBe(amber);
  });
});
