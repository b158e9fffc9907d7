// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { formatCurrency } from '@tolvar/web/money';
import { bodyOpenClass, ChartTooltip, PaymentChart } from './PaymentChart';
import { calculationResult, leaseInput } from '../../test-support/leaseFixtures';
import type { LeaseInput } from '../../records.ts';

// jsdom lays nothing out: give the chart's box the size it has on screen, and an
// observer that never reports a change.
beforeAll(() => {
  globalThis.ResizeObserver ??= class {
    observe() {}
    unobserve() {}
    disconnect() {}
  } as unknown as typeof ResizeObserver;
});
beforeEach(() => {
  vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function (this: Element) {
    return this.classList.contains('recharts-responsive-container') ? new DOMRect(0, 0, 640, 352) : new DOMRect(0, 0, 0, 0);
  });
});
// Drawing the chart in jsdom takes a second or two, more on a busy machine.
vi.setConfig({ testTimeout: 30_000 });

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const rows = (count: number) => calculationResult(count).amortization;

function Opener({ input, count }: { input: LeaseInput; count: number }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button type="button" onClick={() => setOpen(true)}>
        Visualise payments
      </button>
      <PaymentChart open={open} input={input} rows={rows(count)} currency="ZAR" onClose={() => setOpen(false)} />
    </>
  );
}

describe('PaymentChart', () => {
  it('draws nothing while closed', () => {
    render(<PaymentChart open={false} input={leaseInput()} rows={rows(3)} currency="ZAR" onClose={() => undefined} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    [18, 18],
    [19, 0],
  ])('with %i rows draws %i dots on the closing liability line', (count, dots) => {
    render(<PaymentChart open input={leaseInput()} rows={rows(count)} currency="ZAR" onClose={() => undefined} />);
    const chart = screen.getByRole('img', { name: 'Stacked interest and capital bars with closing lease liability line' });
    expect(chart.querySelectorAll('.recharts-line').length).toBe(1);
    expect(chart.querySelectorAll('.recharts-line-dot').length).toBe(dots);
    expect(chart.querySelectorAll('.recharts-bar-rectangle').length).toBeGreaterThan(0);
  });

  it('names the lease and provider and lists every row of the engine schedule', () => {
    render(<PaymentChart open input={leaseInput({ contract: { leaseNumber: '', provider: '' } })} rows={rows(1)} currency="ZAR" onClose={() => undefined} />);
    const dialog = screen.getByRole('dialog', { name: 'Payment visualisation · Unnamed lease' });
    expect(dialog.getAttribute('aria-describedby')).toBe('payment-visualisation-description');
    expect(screen.getByText('Unknown provider · 1 schedule period')).toBeTruthy();
    const tableRows = screen.getAllByRole('row');
    expect(tableRows).toHaveLength(2);
    expect(tableRows[1].textContent).toBe(
      ['P1', formatCurrency(1000), formatCurrency(1010), formatCurrency(10), formatCurrency(1000), formatCurrency(0)].join(''),
    );
  });

  // Which rows are in view takes a real layout (e2e/leasedesk/long-tables.test.ts).
  it('declares every row of a long schedule and draws them all when printed', () => {
    render(<PaymentChart open input={leaseInput()} rows={rows(600)} currency="ZAR" onClose={() => undefined} />);
    const table = screen.getByRole('table');
    const labels = () => [...table.querySelectorAll('tbody tr[data-row] th')].map((cell) => cell.textContent);
    expect(table.getAttribute('aria-rowcount')).toBe('601');
    const onScreen = labels();
    act(() => void window.dispatchEvent(new Event('beforeprint')));
    expect(labels()).toEqual(Array.from({ length: 600 }, (_, i) => `P${i + 1}`));
    act(() => void window.dispatchEvent(new Event('afterprint')));
    expect(labels().length).toBe(onScreen.length);
  });

  it('opens on the Close button, closes on Escape and gives focus back to the opener', () => {
    render(<Opener input={leaseInput()} count={3} />);
    const opener = screen.getByRole('button', { name: 'Visualise payments' });
    opener.focus();
    fireEvent.click(opener);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Close visualisation' }));
    expect(document.body.classList.contains(bodyOpenClass)).toBe(true);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.body.classList.contains(bodyOpenClass)).toBe(false);
    expect(document.activeElement).toBe(opener);
  });

  it('keeps Tab inside the dialog', () => {
    render(<PaymentChart open input={leaseInput()} rows={rows(2)} currency="ZAR" onClose={() => undefined} />);
    const print = screen.getByRole('button', { name: 'Print visualisation' });
    const close = screen.getByRole('button', { name: 'Close visualisation' });
    close.focus();
    fireEvent.keyDown(close, { key: 'Tab' });
    expect(document.activeElement).toBe(print);
    fireEvent.keyDown(print, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(close);
  });

  it('closes on a press that starts and ends on the backdrop, not on one inside', () => {
    const onClose = vi.fn();
    render(<PaymentChart open input={leaseInput()} rows={rows(2)} currency="ZAR" onClose={onClose} />);
    const dialog = screen.getByRole('dialog');
    const overlay = dialog.parentElement!;
    fireEvent.pointerDown(dialog);
    fireEvent.click(overlay);
    fireEvent.pointerDown(overlay);
    fireEvent.click(dialog);
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.pointerDown(overlay);
    fireEvent.click(overlay);
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('prints through the browser', () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    render(<PaymentChart open input={leaseInput()} rows={rows(2)} currency="ZAR" onClose={() => undefined} />);
    fireEvent.click(screen.getByRole('button', { name: 'Print visualisation' }));
    expect(print).toHaveBeenCalledTimes(1);
    print.mockRestore();
  });

  it.each([
    ['in arrears without terminal amounts', leaseInput(), ['Fixed annual escalation: 6.00% · Payments in arrears.'], ['IFRS 16.26', 'Balloon payment', 'Unguaranteed']],
    [
      'in advance with a balloon and residuals',
      leaseInput({ financial: { paymentFrequency: 'advance', balloonPayment: 10000, guaranteedResidual: 2000, unguaranteedResidual: 500 } }),
      [
        'Payments in advance.',
        'excluded from the lease liability under IFRS 16.26',
        `Balloon payment ${formatCurrency(10000)} · Guaranteed residual value ${formatCurrency(2000)} · Terminal contractual total ${formatCurrency(12000)}, included once in the engine’s final payment.`,
        `Unguaranteed residual value ${formatCurrency(500)} is excluded from the lessee liability.`,
      ],
      [],
    ],
  ])('explains a lease %s', (_name, input, shown, absent) => {
    render(<PaymentChart open input={input} rows={rows(2)} currency="ZAR" onClose={() => undefined} />);
    const callout = screen.getByTestId('payment-visualisation-callout').textContent ?? '';
    for (const text of shown) expect(callout).toContain(text);
    for (const text of absent) expect(callout).not.toContain(text);
  });

  it('shows the empty message and no chart without rows', () => {
    render(<PaymentChart open input={leaseInput()} rows={[]} currency="ZAR" onClose={() => undefined} />);
    expect(screen.getByText('No engine amortisation schedule is available for this lease.')).toBeTruthy();
    expect(screen.queryByRole('img')).toBeNull();
  });
});

describe('ChartTooltip', () => {
  it('shows nothing unless active with a value', () => {
    expect(render(<ChartTooltip active={false} payload={[{ name: 'Interest', value: 1 }]} label="P1" />).container.innerHTML).toBe('');
    expect(render(<ChartTooltip active payload={[]} label="P1" />).container.innerHTML).toBe('');
  });

  it('shows the period and each series, a missing value as 0', () => {
    const { container } = render(
      <ChartTooltip active label="Jan 2025" currency="ZAR" payload={[{ name: 'Interest', value: 95.83, color: '#25c2b0' }, { name: 'Capital', value: null }]} />,
    );
    expect(container.textContent).toBe(`Jan 2025Interest${formatCurrency(95.83)}Capital${formatCurrency(0)}`);
  });
});
