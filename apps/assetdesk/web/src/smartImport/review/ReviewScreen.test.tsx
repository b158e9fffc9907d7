import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { applyReviewAction } from './decisionActions.ts';
import { ReviewScreen } from './ReviewScreen.tsx';
import type { SheetLine } from './reviewSummary.ts';
import type { ReviewState } from './reviewState.ts';
import { reviewTestState } from './reviewTestState.ts';

afterEach(cleanup);

const line = (sheetName: string, rowCount: number, extra: Partial<SheetLine> = {}): SheetLine => ({
  sheetName, rowCount, sheetType: 'fixed_asset_register', detectedClass: null, defaultAction: 'include', action: 'include', warnings: [], excludedBeforeScan: false, ...extra,
});

function Harness({ confirmed }: { confirmed: boolean }) {
  const [state, setState] = useState(() => {
    const base = reviewTestState();
    return {
      ...base,
      rows: base.rows.map((row) => (row.id === 'Vehicles_4' ? { ...row, values: { ...row.values, purchaseDate: '2026-03-15' } } : row)),
      // The scan keeps a mapping for a sheet excluded before it; the review does not list it.
      sheetMappings: [...base.sheetMappings, { ...base.sheetMappings[0], sheetName: 'Notes' }],
    };
  });
  return (
    <ReviewScreen
      state={state}
      sheets={[line('Computers', 4, { detectedClass: 'Computer' }), line('Vehicles', 6, { warnings: ['Cost column is ambiguous.'] }), line('Office', 2),
        line('Notes', 9, { sheetType: 'notes_metadata', action: 'exclude', defaultAction: 'exclude', excludedBeforeScan: true })]}
      takeOn={{ date: '2026-02-28', confirmed }}
      classOptions={['Computer', 'Furniture & fittings']}
      taxColumnsDetected={false}
      importSafety={null}
      writtenRows={5}
      readinessSentence="Ready."
      canDownload={confirmed}
      saving={false}
      onAction={(action) => setState((current) => applyReviewAction(current, action).state)}
      onDownload={() => undefined}
    />
  );
}

function ClassHarness() {
  const [state, setState] = useState((): ReviewState => {
    const base = reviewTestState();
    return {
      ...base,
      rows: base.rows.map((row) => (row.id === 'Vehicles_4' ? { ...row, detectedClass: null, suggestedClass: null, status: 'unclassified' as const, sourceClassLabel: 'VEH' } : row)),
      decisions: { ...base.decisions, sheetClassDecisions: [{ sheetName: 'Office', action: 'pending' as const, suggestedName: 'Office' }] },
    };
  });
  return (
    <ReviewScreen state={state} sheets={[line('Office', 2)]} takeOn={{ date: '', confirmed: false }} classOptions={['Computer', 'Motor vehicles']}
      taxColumnsDetected={false} importSafety={null} writtenRows={0} readinessSentence="" canDownload={false} saving={false}
      onAction={(action) => setState((current) => applyReviewAction(current, action).state)} onDownload={() => undefined} />
  );
}

const tile = (label: string) => screen.getAllByTestId('review-tile').find((element) => element.textContent?.startsWith(label))!.textContent;

describe('review screen', () => {
  it('asks no more about a tab once each of its rows has a class', () => {
    render(<ClassHarness />);
    fireEvent.click(screen.getByRole('button', { name: 'All Rows (8)' }));
    fireEvent.change(screen.getByLabelText('Class for Office row 2'), { target: { value: 'Computer' } });
    expect(screen.getByRole('region', { name: 'Unknown sheet tabs need a class decision' })).toBeTruthy();
    fireEvent.click(screen.getByLabelText('Class for Office row 2').closest('tr')!.querySelector('button')!);
    expect(screen.queryByRole('region', { name: 'Unknown sheet tabs need a class decision' })).toBeNull();
  });

  it('takes a class for an unknown tab and a register label, and lists the custom class it creates', () => {
    render(<Harness confirmed />);
    expect(screen.queryByRole('region', { name: 'Unknown sheet tabs need a class decision' })).toBeNull();
    cleanup();
    render(<ClassHarness />);
    const tabs = screen.getByRole('region', { name: 'Unknown sheet tabs need a class decision' });
    fireEvent.change(within(tabs).getByLabelText('Custom class name for Office'), { target: { value: 'Boardroom' } });
    fireEvent.click(within(tabs).getByRole('button', { name: 'Create custom class' }));
    expect(screen.getByTestId('review-notice').textContent).toBe('Office class decision applied.');
    expect(screen.queryByRole('region', { name: 'Unknown sheet tabs need a class decision' })).toBeNull();
    const custom = screen.getByRole('region', { name: 'Custom classes to be created' });
    expect(within(custom).getByText('Boardroom · 1 asset')).toBeTruthy();
    const labels = screen.getByRole('region', { name: 'Source classes need a decision' });
    fireEvent.change(within(labels).getByLabelText('Class for VEH on Vehicles'), { target: { value: 'Motor vehicles' } });
    fireEvent.click(within(labels).getByRole('button', { name: 'Map to class' }));
    expect(screen.getByTestId('review-notice').textContent).toBe('VEH class decision applied.');
    expect(screen.queryByRole('region', { name: 'Source classes need a decision' })).toBeNull();
  });

  it('summarises the scan and names the asset bought after the confirmed take-on date', () => {
    render(<Harness confirmed />);
    expect(screen.getByText('Year-end take-on date: 2026-02-28 (confirmed)')).toBeTruthy();
    expect(tile('Rows scanned')).toBe('Rows scanned21');
    expect(tile('Sheets excluded')).toBe('Sheets excluded1');
    expect(screen.getByTestId('review-post-take-on').textContent).toContain('1 asset purchased after the take-on date (2026-02-28) — not imported');
    expect(screen.getByText('Ford Ranger — purchased 2026-03-15, R420 000.00')).toBeTruthy();
    expect(screen.getByText('Sheet mapping warnings (1 sheet)')).toBeTruthy();
    const mapping = screen.getByRole('region', { name: 'Year-end take-on mapping review' });
    expect(within(mapping).getAllByText('Dep rate detected; useful life left blank unless reviewed')).toHaveLength(3);
    expect(within(mapping).getAllByText('Column 2 (B)')).toHaveLength(3);
    expect(within(mapping).queryByText('Notes')).toBeNull();
    expect(screen.getByText('excluded before scan')).toBeTruthy();
    expect(screen.queryByText('Confirm a valid take-on date before downloading.')).toBeNull();
  });

  it('excluding a sheet takes its rows out of the table and including it brings them back', () => {
    render(<Harness confirmed={false} />);
    expect(screen.getByText('Confirm a valid take-on date before downloading.')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'Download Clean Tolvar Import Template' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'All Rows (8)' }));
    fireEvent.change(screen.getByLabelText('User action for Computers'), { target: { value: 'exclude' } });
    expect(screen.getByRole('button', { name: 'All Rows (5)' })).toBeTruthy();
    expect(tile('Sheets excluded')).toBe('Sheets excluded2');
    fireEvent.change(screen.getByLabelText('User action for Computers'), { target: { value: 'include' } });
    const table = screen.getByTestId('review-row-table');
    expect([...table.querySelectorAll('tbody tr')].map((row) => row.getAttribute('data-row-id')).slice(0, 3)).toEqual(['Computers_2', 'Computers_3', 'Computers_4']);
  });
});
