import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DATE_REFUSAL } from '../rankColumns.ts';
import { assetRow } from '../termsTestRows.ts';
import { ColumnPicker } from './ColumnPicker.tsx';

afterEach(cleanup);

const HEADERS = ['Description', 'Purchase date', 'Cost price', 'Life (years)'];
const rows = [
  ['Laptop', '2021-03-01', 15000, 3],
  ['Desk', '2019-07-15', 4000, 10],
  ['Forklift', '2018-01-20', 250000, 8],
].map(([description, date, cost, life], index) => assetRow('FAR', index + 2, {}, {
  rawRow: { Description: description, 'Purchase date': date, 'Cost price': cost, 'Life (years)': life },
}));
const FIELDS = [{ field: 'cost', label: 'Cost' }, { field: 'usefulLife', label: 'Useful life (years)' }];

describe('column picker', () => {
  it('preselects the recommended column and applies the column chosen', () => {
    const onApply = vi.fn();
    render(<ColumnPicker sheetName="FAR" headers={HEADERS} rows={rows} fields={FIELDS} initialField="cost" onApply={onApply} />);
    fireEvent.click(screen.getByRole('button', { name: 'Use Column 3 (C) as Cost for FAR' }));
    expect(onApply).toHaveBeenLastCalledWith('cost', 2);
    fireEvent.click(screen.getByLabelText('Column 4 (D) Life (years)'));
    fireEvent.click(screen.getByRole('button', { name: 'Use Column 4 (D) as Cost for FAR' }));
    expect(onApply).toHaveBeenLastCalledWith('cost', 3);
  });

  it('refuses a date column as a useful life, with its reason', () => {
    render(<ColumnPicker sheetName="FAR" headers={HEADERS} rows={rows} fields={FIELDS} initialField="usefulLife" onApply={() => undefined} />);
    expect((screen.getByLabelText('Column 2 (B) Purchase date') as HTMLInputElement).disabled).toBe(true);
    expect(screen.getByText(`Cannot be used — ${DATE_REFUSAL}`)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Use Column 4 (D) as Useful life (years) for FAR' })).toBeTruthy();
  });
});
