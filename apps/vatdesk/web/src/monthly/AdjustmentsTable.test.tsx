// @vitest-environment jsdom
// A month of thousands of adjustment lines draws only a window of rows, and each drawn
// row removes its own line.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createBooksAdjustment } from '../store/factories.ts';
import { AdjustmentsTable } from './AdjustmentsTable.tsx';

afterEach(cleanup);

const lines = (count: number) =>
  Array.from({ length: count }, (_, i) => createBooksAdjustment({ id: `adj-${i}`, component: 'output', classification: 'other_adjustment', amount: -500, reason: `Line ${i + 1}`, createdAt: '2026-03-01T08:00:00.000Z' }));

describe('AdjustmentsTable', () => {
  it.each([
    [3, 3],
    [5000, 20],
  ])('of %i lines draws %i rows and counts them all', (count, drawn) => {
    render(<AdjustmentsTable adjustments={lines(count)} onRemove={() => {}} />);
    const table = screen.getByRole('table');
    expect(table.getAttribute('aria-rowcount')).toBe(String(count + 1));
    expect(table.querySelectorAll('tbody tr[data-index]')).toHaveLength(drawn);
    expect(screen.getAllByRole('row')[1]!.textContent).toContain('Output');
  });

  it('removes the line of the row whose button is pressed', () => {
    const removed: string[] = [];
    render(<AdjustmentsTable adjustments={lines(3)} onRemove={(id) => removed.push(id)} />);
    fireEvent.click(screen.getAllByRole('button', { name: 'Remove' })[1]!);
    expect(removed).toEqual(['adj-1']);
  });
});
