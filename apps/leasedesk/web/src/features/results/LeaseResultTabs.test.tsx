// @vitest-environment jsdom
import { act, cleanup, fireEvent, render as renderBare, screen, waitFor, within } from '@testing-library/react';
import type { ReactElement, ReactNode } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { CaseExportDeps } from './caseExport';
import { AppConfigContext, defaultAppConfig } from '../../providers/AppConfigProvider.tsx';
import { formatCurrency } from '@tolvar/web/money';
import { LeaseResultTabs } from './LeaseResultTabs';
import { calculationResult, leaseInput } from '../../test-support/leaseFixtures';
import type { CaseExportOutcome, LeaseCalculationResult } from '../../records.ts';

afterEach(cleanup);

// The page always renders these screens inside its configuration provider.
function WithConfig({ children }: { children: ReactNode }) {
  return <AppConfigContext.Provider value={{ config: defaultAppConfig, isLoading: false, saveConfig: async () => {} }}>{children}</AppConfigContext.Provider>;
}
const render = (ui: ReactElement) => renderBare(ui, { wrapper: WithConfig });

const input = leaseInput({ financial: { balloonPayment: 5000, unguaranteedResidual: 700 } });
const capitalised = calculationResult(3);
const expensed: LeaseCalculationResult = {
  ...calculationResult(0),
  classification: { treatment: 'expense', frameworkLabel: 'IFRS 16', rationale: ['Short-term exemption applied.'], leaseTermMonths: 12 },
};
const tab = (name: string) => screen.getByRole('tab', { name });

describe('LeaseResultTabs tabs', () => {
  it('shows the summary figures of the engine in the configured currency', () => {
    render(
      <AppConfigContext.Provider value={{ config: { ...defaultAppConfig, defaultCurrency: 'USD' }, isLoading: false, saveConfig: async () => {} }}>
        <LeaseResultTabs input={input} result={capitalised} />
      </AppConfigContext.Provider>,
    );
    const panel = screen.getByRole('tabpanel');
    expect(panel.textContent).toContain('IFRS 16');
    expect(panel.textContent).toContain('Capitalised');
    expect(panel.textContent).toContain('3 months');
    expect(panel.textContent).toContain('Rate basis: Implicit rate stated in the contract · Discount rate 11.50% p.a.');
    expect(panel.textContent).toContain('Fixed annual escalation: 6.00%');
    expect(panel.textContent).toContain(`Unguaranteed residual value: ${formatCurrency(700, 'USD')} — used only`);
    expect(panel.textContent).toContain('· Lease term exceeds 12 months.');
    expect(within(panel).getByText('Initial lease liability').nextSibling?.textContent).toBe(formatCurrency(3000, 'USD'));
    expect(screen.getByTestId('rou-build-up').textContent).toContain(
      `${formatCurrency(3000, 'USD')} liability + ${formatCurrency(0, 'USD')} IDC`,
    );
    expect(screen.getByTestId('rou-build-up').textContent).toContain(`= ${formatCurrency(3000, 'USD')} Initial ROU`);
  });

  it('shows the schedule rows, the modification tag and the terminal line', () => {
    const result = calculationResult(2);
    result.amortization[1] = { ...result.amortization[1], modificationNote: 'Term extension', contingentRent: 15 };
    render(<LeaseResultTabs input={input} result={result} />);
    fireEvent.click(tab('Amortisation'));
    const panel = screen.getByRole('tabpanel');
    expect(panel.textContent).toContain(
      `Balloon payment ${formatCurrency(5000)} · Guaranteed residual value ${formatCurrency(0)} · Terminal contractual total ${formatCurrency(5000)}, included once in the final payment.`,
    );
    const rows = within(panel).getAllByRole('row');
    expect(rows).toHaveLength(3);
    const second = within(rows[2]).getAllByRole('cell').map((cell) => cell.textContent);
    expect(rows[2].textContent).toContain('Term extension');
    expect(second[2]).toBe(formatCurrency(15));
    expect(second[3]).toBe(formatCurrency(1025));
  });

  it('disables Amortisation for an expensed result and falls back to Summary when the result becomes expensed', () => {
    const { rerender } = render(<LeaseResultTabs input={input} result={capitalised} />);
    fireEvent.click(tab('Amortisation'));
    expect(tab('Amortisation').getAttribute('aria-selected')).toBe('true');
    rerender(<LeaseResultTabs input={input} result={expensed} />);
    expect((tab('Amortisation') as HTMLButtonElement).disabled).toBe(true);
    expect(tab('Summary').getAttribute('aria-selected')).toBe('true');
    expect(screen.getByRole('tabpanel').textContent).toContain('Rentals expensed straight-line — no balance-sheet recognition.');
  });

  it('without a result marks every tab unavailable and compiles on a click without switching', () => {
    const compile = vi.fn();
    render(<LeaseResultTabs input={input} result={null} resultStatus="stale" onUnavailableAction={compile} />);
    for (const name of ['Summary', 'Amortisation', 'Journals', 'Disclosure note', 'VAT guidance']) {
      expect(tab(name).getAttribute('aria-disabled')).toBe('true');
    }
    fireEvent.click(tab('Journals'));
    expect(compile).toHaveBeenCalledTimes(1);
    expect(tab('Journals').getAttribute('aria-selected')).toBe('false');
    const panel = screen.getByRole('tabpanel');
    expect(panel.textContent).toContain('Inputs changed — recompile to refresh these calculations.');
    fireEvent.click(within(panel).getByRole('button', { name: 'Recompile' }));
    expect(compile).toHaveBeenCalledTimes(2);
  });

  it.each([
    [{ compiling: true, compileError: 'x' }, 'Calculating…'],
    [{ compileError: 'Enter a valid contract end date. Choose a valid calendar date in YYYY-MM-DD format.' }, 'Enter a valid contract end date.'],
    [{ onUnavailableAction: () => undefined }, 'Check required inputs'],
  ])('shows one body in order: %j', (props, text) => {
    render(<LeaseResultTabs input={input} result={null} {...props} />);
    expect(screen.getByRole('tabpanel').textContent).toContain(text);
  });

  it('shows journal amounts above zero and a dash otherwise', () => {
    render(<LeaseResultTabs input={input} result={capitalised} />);
    fireEvent.click(tab('Journals'));
    const entry = screen.getByRole('region', { name: 'Initial recognition' });
    expect(entry.textContent).toContain('Commencement');
    const memo = within(entry).getByRole('row', { name: /Memo/ });
    expect(within(memo).getAllByRole('cell').slice(0, 2).map((c) => c.textContent)).toEqual(['—', '—']);
  });

  it('shows the disclosure note and the VAT guidance with its line breaks', () => {
    render(<LeaseResultTabs input={input} result={capitalised} />);
    fireEvent.click(tab('Disclosure note'));
    expect(screen.getByRole('tabpanel').textContent).toContain('The company leases premises.');
    fireEvent.click(tab('VAT guidance'));
    const panel = screen.getByRole('tabpanel');
    expect(panel.textContent).toContain('Indicative text only — confirm with your tax adviser.');
    expect(within(panel).getByText(/Line one of VAT/).textContent).toBe('Line one of VAT.\nLine two of VAT.');
  });
});

describe('LeaseResultTabs case export', () => {
  function exportDeps(reply: () => Promise<CaseExportOutcome>) {
    const exportCase = vi.fn(reply);
    const deps: CaseExportDeps = { isDesktop: () => true, exportCase };
    return { deps, exportCase };
  }
  const outcome = (o: Partial<CaseExportOutcome>): CaseExportOutcome => ({
    status: 'saved', path: null, blockReason: null, readinessCode: 'verifiedCurrent', message: null, ...o,
  });

  it('is offered only for a saved lease and is disabled while blocked', () => {
    const { rerender } = render(<LeaseResultTabs input={input} result={capitalised} activeCompanyId="c" />);
    expect(screen.queryByRole('button', { name: 'Export CSV' })).toBeNull();
    rerender(
      <LeaseResultTabs input={input} result={capitalised} activeCompanyId="c" leaseId="l" exportBlockedMessage="Save and recalculate a verified result before exporting." />,
    );
    expect((screen.getByRole('button', { name: 'Export CSV' }) as HTMLButtonElement).disabled).toBe(true);
    expect(screen.getByTestId('case-export-message').textContent).toBe('Save and recalculate a verified result before exporting.');
  });

  it('shows the saved path in green, nothing after a cancel, and clears the message when the result changes', async () => {
    let answer = outcome({ path: '/home/u/L-001.csv' });
    const { deps, exportCase } = exportDeps(async () => answer);
    const { rerender } = render(
      <LeaseResultTabs input={input} result={capitalised} activeCompanyId="company-1" leaseId="lease-1" exportDeps={deps} />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Export CSV' }));
    await waitFor(() => expect(screen.getByTestId('case-export-message').textContent).toBe('Case CSV saved to /home/u/L-001.csv'));
    expect(exportCase).toHaveBeenCalledWith('company-1', 'lease-1');
    expect(screen.getByTestId('case-export-message').className).toContain('text-green-700');

    answer = outcome({ status: 'cancelled' });
    fireEvent.click(screen.getByRole('button', { name: 'Export CSV' }));
    await waitFor(() => expect(exportCase).toHaveBeenCalledTimes(2));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Export CSV' })).toBeTruthy());
    expect(screen.getByTestId('case-export-message').textContent).toBe('');

    answer = outcome({ status: 'blocked', blockReason: 'activeCompanyChanged', readinessCode: null, message: 'Active company changed.' });
    fireEvent.click(screen.getByRole('button', { name: 'Export CSV' }));
    await waitFor(() => expect(screen.getByTestId('case-export-message').textContent).toBe('Export failed: Active company changed.'));
    expect(screen.getByTestId('case-export-message').className).toContain('text-red-700');
    rerender(
      <LeaseResultTabs input={input} result={calculationResult(4)} activeCompanyId="company-1" leaseId="lease-1" exportDeps={deps} />,
    );
    expect(screen.getByTestId('case-export-message').textContent).toBe('');
  });

  it('reads "Exporting…" and is disabled while the export runs', async () => {
    let finish: (o: CaseExportOutcome) => void = () => undefined;
    const { deps } = exportDeps(() => new Promise((resolve) => (finish = resolve)));
    render(<LeaseResultTabs input={input} result={capitalised} activeCompanyId="c" leaseId="l" exportDeps={deps} />);
    fireEvent.click(screen.getByRole('button', { name: 'Export CSV' }));
    const busy = await screen.findByRole('button', { name: 'Exporting…' });
    expect((busy as HTMLButtonElement).disabled).toBe(true);
    await act(async () => finish(outcome({ status: 'cancelled' })));
    expect(screen.getByRole('button', { name: 'Export CSV' })).toBeTruthy();
  });
});
