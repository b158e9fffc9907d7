import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { OTHER_PPE } from '../../model/assetClasses.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { reviewItem } from '../reviewItem.ts';
import { applyReviewAction } from './decisionActions.ts';
import { OTHER_PPE_CONFIRMATION } from './IssueClassActions.tsx';
import { IssueDialog } from './IssueDialog.tsx';
import type { ReviewState } from './reviewState.ts';
import { reviewTestState, rowOf } from './reviewTestState.ts';

afterEach(cleanup);

const ITEMS: IssueGroup[] = [
  reviewItem({
    id: 'completion', issueType: 'depreciation_completion', severity: 'medium', title: 'Assets that appear fully written off in the source register',
    description: 'Review and mark only the rows that were already complete at take-on.', affectedRowIds: ['Computers_2', 'Computers_3'], suggestedFixes: [
      { id: 'completion-mark', label: 'Mark as depreciation complete', description: '', action: 'mark_depreciation_complete' },
    ],
  }),
  reviewItem({
    id: 'cost', issueType: 'missing_cost', severity: 'high', title: 'Computers - Cost column needs review', description: '', sheetName: 'Computers',
    affectedRowIds: ['Computers_2'], currentMapping: { field: 'cost', columnIndex: 1, label: 'Column 2' },
    suggestedFixes: [{ id: 'cost-review', label: 'Review individual rows', description: '', action: 'review_rows' }],
  }),
  reviewItem({
    id: 'unclassified', issueType: 'unclassified_rows', severity: 'high', title: 'Office - Rows need an asset class', description: '', sheetName: 'Office',
    affectedRowIds: ['Office_2'], suggestedFixes: [{ id: 'assign', label: 'Assign a Tolvar class', description: '', action: 'review_rows' }],
  }),
  reviewItem({
    id: 'conflict', issueType: 'class_conflict', severity: 'medium', title: 'Computers - Class conflicts need review', description: '', sheetName: 'Computers',
    affectedRowIds: ['Computers_2'], suggestedFixes: [
      { id: 'keep', label: 'Keep the source class', description: '', action: 'keep_source_class' },
      { id: 'use', label: 'Use Tolvar’s suggested class', description: '', action: 'use_suggested_class' },
    ],
  }),
  reviewItem({
    id: 'pairs', issueType: 'possible_disposals', severity: 'high', title: 'Possible disposal pairs', description: '', affectedRowIds: ['Vehicles_2', 'Vehicles_3'],
    suggestedFixes: [{ id: 'keep-possible-disposals-as-review', label: 'Keep as disposal review', description: '', action: 'accept_warning' }],
  }),
];

let latest: ReviewState;

function Harness({ open }: { open: string }) {
  const [state, setState] = useState<ReviewState>(() => {
    const base = reviewTestState();
    return {
      ...base,
      rows: base.rows.map((row) => (row.id === 'Computers_2' ? { ...row, sourceSheetClass: 'Office equipment' } : row)),
      view: { ...base.view, openIssueId: open },
    };
  });
  latest = state;
  return (
    <>
      <p data-testid="notice">{state.view.notice}</p>
      <IssueDialog state={state} items={ITEMS} classOptions={['Computer equipment', 'Furniture & fittings', OTHER_PPE]}
        onAction={(action) => setState((current) => applyReviewAction(current, action).state)} />
    </>
  );
}

const notice = () => screen.getByTestId('notice').textContent;
const dialog = () => screen.queryByRole('dialog', { name: 'Smart Import issue review' });

describe('issue review dialog', () => {
  it('shows the item, lists every row with a tick and marks only the ticked rows complete', () => {
    render(<Harness open="completion" />);
    const shown = within(dialog()!);
    expect(shown.getByRole('heading', { name: 'Assets that appear fully written off in the source register' })).toBeTruthy();
    const facts = shown.getByRole('complementary', { name: 'About this item' });
    for (const text of ['Computers', 'Computer equipment', '2', 'medium — Medium priority', '-']) expect(within(facts).getAllByText(text).length).toBeGreaterThan(0);
    expect(within(facts).getByText(/^Review the source evidence and mark only assets/)).toBeTruthy();
    expect(within(facts).getByText(/^Until decided, these rows stay out of the clean class sheets/)).toBeTruthy();
    const mark = shown.getByRole('button', { name: 'Mark as depreciation complete' }) as HTMLButtonElement;
    expect(mark.disabled).toBe(true);
    fireEvent.click(shown.getByLabelText('Select Computers row 3 HP printer'));
    fireEvent.click(mark);
    expect(notice()).toBe('Assets that appear fully written off in the source register: 1 row marked depreciation complete at take-on. The row-level decision will be recorded in the clean template.');
    expect(latest.decisions.completionDecisions).toEqual([{ rowId: 'Computers_3', decision: 'mark_depreciation_complete' }]);
    expect(dialog()).toBeNull();
  });

  it('changes a cost column through the column picker', () => {
    render(<Harness open="cost" />);
    const shown = within(dialog()!);
    expect(shown.getByRole('heading', { name: 'Fix cost mapping for Computers' })).toBeTruthy();
    expect(shown.getByText('Cost: Column 2')).toBeTruthy();
    fireEvent.click(shown.getByRole('button', { name: 'Change mapping' }));
    expect(shown.getByLabelText('Field to fix')).toBeTruthy();
    fireEvent.click(shown.getByLabelText('Column 2 (B) Cost'));
    fireEvent.click(shown.getByRole('button', { name: 'Use Column 2 (B) as Cost for Computers' }));
    expect(notice()).toBe('Column 2 (B) is now used as Cost for Computers. Tolvar rechecked 3 rows.');
    expect(latest.decisions.mappingOverrides).toEqual([{ sheetName: 'Computers', field: 'cost', columnIndex: 1 }]);
  });

  it('applies Other PPE to rows without a class only once blank residual values are confirmed as R0', () => {
    render(<Harness open="unclassified" />);
    const shown = within(dialog()!);
    fireEvent.click(shown.getByRole('button', { name: 'Bulk assign class' }));
    fireEvent.change(shown.getByLabelText('Standard class for all affected rows'), { target: { value: OTHER_PPE } });
    const apply = shown.getByRole('button', { name: 'Apply standard class' }) as HTMLButtonElement;
    expect(apply.disabled).toBe(true);
    fireEvent.click(shown.getByLabelText(OTHER_PPE_CONFIRMATION));
    fireEvent.click(apply);
    expect(notice()).toBe('Office - Rows need an asset class: 1 row assigned to Other PPE and recorded in Decisions.');
    expect(latest.decisions.rowClassDecisions).toEqual([{ rowId: 'Office_2', assetClass: OTHER_PPE, scope: 'bulk', residualValueZero: true }]);
    expect(rowOf(latest, 'Office_2').values.residualValue).toBe(0);
  });

  it('confirms a class chosen on the row, or excludes the rows', () => {
    render(<Harness open="unclassified" />);
    const shown = within(dialog()!);
    expect((shown.getByRole('button', { name: 'Confirm all selected' }) as HTMLButtonElement).disabled).toBe(true);
    fireEvent.change(shown.getByLabelText('Class for Office row 2'), { target: { value: 'Furniture & fittings' } });
    fireEvent.click(shown.getByRole('button', { name: 'Confirm all selected' }));
    expect(notice()).toBe('Row assigned to Furniture & fittings and recorded in Decisions.');
    cleanup();
    render(<Harness open="unclassified" />);
    fireEvent.click(within(dialog()!).getByRole('button', { name: 'Exclude rows' }));
    expect(notice()).toBe('Office - Rows need an asset class: 1 row excluded from the clean template.');
    expect(rowOf(latest, 'Office_2').status).toBe('excluded');
  });

  it('settles a class conflict either way, or with another class', () => {
    render(<Harness open="conflict" />);
    fireEvent.click(within(dialog()!).getByRole('button', { name: 'Ignore and keep consistent with old register' }));
    expect(notice()).toBe('Computers - Class conflicts need review: 1 row assigned to Office equipment and recorded in Decisions.');
    expect(latest.decisions.acknowledgements.map((entry) => entry.decision)).toEqual(['Kept source class (Office equipment)']);
    cleanup();
    render(<Harness open="conflict" />);
    fireEvent.click(within(dialog()!).getByRole('button', { name: 'Change to Computer equipment' }));
    expect(latest.decisions.acknowledgements.map((entry) => entry.decision)).toEqual(['Used Tolvar suggested class (Computer equipment)']);
    cleanup();
    render(<Harness open="conflict" />);
    const shown = within(dialog()!);
    fireEvent.change(shown.getByLabelText('Another class'), { target: { value: 'Furniture & fittings' } });
    fireEvent.click(shown.getByRole('button', { name: 'Apply class to affected rows' }));
    expect(rowOf(latest, 'Computers_2').detectedClass).toBe('Furniture & fittings');
  });

  it('shows the pair review for possible disposals; Escape and Close both close it', () => {
    render(<Harness open="pairs" />);
    expect(within(dialog()!).getByRole('heading', { name: 'Possible Disposal Review' })).toBeTruthy();
    fireEvent.click(within(dialog()!).getByRole('button', { name: 'Keep as disposal review' }));
    expect(notice()).toBe('Possible disposal pairs: accepted. These rows stay out of the active assets.');
    expect(dialog()).toBeNull();
    cleanup();
    render(<Harness open="pairs" />);
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(dialog()).toBeNull();
    expect(latest.view.openIssueId).toBeNull();
    cleanup();
    render(<Harness open="cost" />);
    fireEvent.click(within(dialog()!).getByRole('button', { name: 'Close' }));
    expect(dialog()).toBeNull();
  });

  it('draws nothing for an item no longer listed', () => {
    render(<Harness open="gone" />);
    expect(dialog()).toBeNull();
  });
});
