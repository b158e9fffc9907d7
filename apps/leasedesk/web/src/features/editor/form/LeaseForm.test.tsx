// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { leaseInput } from '../../../test-support/leaseFixtures';
import type { LeaseInput } from '../../../records.ts';
import { LeaseForm, type LeaseFormProps } from './LeaseForm';

afterEach(cleanup);

// The form with the page's part played by local state.
function Harness(props: Partial<LeaseFormProps> & { initial: LeaseInput; seen?: (input: LeaseInput) => void }) {
  const [input, setInput] = useState(props.initial);
  const [mode, setMode] = useState<'term' | 'endDate'>(props.periodEntryMode ?? 'endDate');
  const [term, setTerm] = useState(props.termMonthsValue ?? '');
  return (
    <LeaseForm
      framework="fullIfrs"
      rateSource={input.financial.rateSource ?? 'implicitContract'}
      {...props}
      input={input}
      onChange={(next) => {
        props.seen?.(next);
        setInput(next);
      }}
      periodEntryMode={mode}
      onPeriodEntryModeChange={setMode}
      termMonthsValue={term}
      onTermMonthsValueChange={setTerm}
    />
  );
}

const value = (id: string) => (document.getElementById(id) as HTMLInputElement).value;

describe('LeaseForm', () => {
  it('derives the end date from a term, and clears it for a term that is not a whole positive number', () => {
    render(<Harness initial={leaseInput({ contract: { contractEndDate: '' } })} periodEntryMode="term" />);
    const term = document.getElementById('lease-term-months') as HTMLInputElement;
    fireEvent.change(term, { target: { value: '60' } });
    expect(value('contract-end-date')).toBe('2029-12-31');
    expect(screen.getByTestId('lease-term-display').textContent).toBe('60 months');
    for (const bad of ['abc', '0', '1.5']) {
      fireEvent.change(term, { target: { value: bad } });
      expect(value('contract-end-date')).toBe('');
    }
  });

  it('shows a field error beside its field and names it as the description', () => {
    render(<Harness initial={leaseInput()} fieldErrors={{ 'contract-end-date': 'Choose a contract end date.' }} />);
    expect(document.getElementById('contract-end-date-error')?.textContent).toBe('Choose a contract end date.');
    expect(document.getElementById('contract-end-date')?.getAttribute('aria-describedby')).toContain('contract-end-date-error');
  });

  it('turns an elected short-term exemption off for a lease longer than 12 months', () => {
    const seen = vi.fn();
    render(<Harness initial={{ ...leaseInput(), ifrs16Exemptions: { shortTerm: true, lowValue: false } }} seen={seen} />);
    expect(seen).toHaveBeenCalled();
    expect(seen.mock.calls.at(-1)![0].ifrs16Exemptions).toEqual({ shortTerm: false, lowValue: false });
  });

  it('asks for the useful life while ownership transfers without one', () => {
    render(<Harness initial={leaseInput({ contract: { ownershipTransfer: true } })} />);
    expect(screen.getByText('Required when ownership transfers to the lessee.')).toBeTruthy();
    fireEvent.change(document.getElementById('useful-life')!, { target: { value: '72.8' } });
    expect(value('useful-life')).toBe('72');
    expect(screen.queryByText('Required when ownership transfers to the lessee.')).toBeNull();
  });

  it('locks Day 1 terms of a saved lease but lets a legacy lease choose its rate basis', () => {
    const seen = vi.fn();
    const legacy = leaseInput({ financial: { rateSource: null } });
    render(<Harness initial={legacy} isDay1Locked seen={seen} />);
    expect(screen.getByText(/Day 1 terms are locked for audit integrity/)).toBeTruthy();
    expect((document.getElementById('payment-amount') as HTMLInputElement).disabled).toBe(true);
    fireEvent.change(document.getElementById('lease-number')!, { target: { value: 'NEW' } });
    expect(seen).not.toHaveBeenCalled();
    fireEvent.change(document.getElementById('rate-source')!, { target: { value: 'incrementalBorrowing' } });
    expect(seen.mock.calls.at(-1)![0].financial.rateSource).toBe('incrementalBorrowing');
    expect(seen.mock.calls.at(-1)![0].contract.leaseNumber).toBe('L-001');
  });

  it('offers as many index factors as the term needs and keeps an emptied text as one invalid factor', () => {
    const seen = vi.fn();
    render(<Harness initial={leaseInput({ contract: { contractEndDate: '2027-06-30' } })} seen={seen} />);
    fireEvent.change(document.getElementById('payment-schedule')!, { target: { value: 'knownIndexSchedule' } });
    expect(value('index-factors')).toBe('0, 0, 0');
    expect(screen.getByText('3 factors required for this contractual term (Y0 to Y2).')).toBeTruthy();
    fireEvent.change(document.getElementById('index-factors')!, { target: { value: '' } });
    const factors = seen.mock.calls.at(-1)![0].financial.paymentSchedule.annualIncreasePercents;
    expect(factors).toHaveLength(1);
    expect(Number.isNaN(factors[0])).toBe(true);
  });
});
