import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { applyReviewAction } from './decisionActions.ts';
import { PairReview } from './PairReview.tsx';
import { reviewTestState } from './reviewTestState.ts';

afterEach(cleanup);

function Harness() {
  const [state, setState] = useState(reviewTestState());
  return (
    <>
      <p data-testid="notice">{state.view.notice}</p>
      <p data-testid="overrides">{JSON.stringify(state.decisions.pairOverrides)}</p>
      <PairReview state={state} title="Possible disposals" onAction={(action) => setState((current) => applyReviewAction(current, action).state)} onKeep={() => undefined} />
    </>
  );
}

describe('pair review', () => {
  it('shows the pair with its net effect and records the status chosen', () => {
    render(<Harness />);
    const pair = screen.getByTestId('pair-disposal_pair_1');
    expect(within(pair).getByText('+2 / 3')).toBeTruthy();
    expect(within(pair).getByText('R350 000.00')).toBeTruthy();
    expect(within(pair).getByText('Unreviewed')).toBeTruthy();
    fireEvent.click(within(pair).getByRole('button', { name: 'Leave unresolved' }));
    expect(screen.getByTestId('notice').textContent).toBe('Possible disposals: pair marked as unresolved.');
    expect(screen.getByTestId('overrides').textContent).toBe('[{"pairId":"disposal_pair_1","status":"unresolved"}]');
    // Out of "Needs review", into "Unresolved".
    expect(screen.queryByTestId('pair-disposal_pair_1')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Unresolved' }));
    expect(screen.getByTestId('pair-disposal_pair_1')).toBeTruthy();
  });

  it('offers the lone contra rows and leaves every unreviewed pair unresolved at once', () => {
    render(<Harness />);
    fireEvent.click(screen.getByRole('button', { name: 'Exclude 1 lone contra row as reconciling items' }));
    expect(screen.getByTestId('notice').textContent).toMatch(/^Possible disposals: lone contra rows excluded/);
    expect(screen.queryByRole('button', { name: /lone contra/ })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Leave all unresolved' }));
    expect(screen.getByTestId('notice').textContent).toBe('Possible disposals: 1 pair updated for disposal review export.');
    expect((screen.getByRole('button', { name: 'Leave all unresolved' }) as HTMLButtonElement).disabled).toBe(true);
  });
});
