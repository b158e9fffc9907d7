import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useMemo, useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { importSafety } from '../importSafety.ts';
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import { reviewItems } from '../page/reviewFigures.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { reviewBandsData } from './bandsView.ts';
import { applyReviewAction, type ReviewAction } from './decisionActions.ts';
import { ReviewBands } from './ReviewBands.tsx';
import { reviewStateFromScan, type ReviewState } from './reviewState.ts';
import { reviewTestState } from './reviewTestState.ts';

afterEach(cleanup);

const TAKE_ON = '2026-02-28';
type ScanPart = Pick<ScanResult, 'rows' | 'disposalPairs' | 'sheetReviews' | 'importSafety'>;

/** The bands as the page draws them: items and bands worked out again after every decision. */
function Harness({ initial, scanned, fixes, actions }: { initial: ReviewState; scanned: ScanPart; fixes: [IssueGroup, SuggestedFix][]; actions: ReviewAction[] }) {
  const [state, setState] = useState(initial);
  const items = useMemo(() => reviewItems(state, scanned.sheetReviews, TAKE_ON), [state.rows, state.decisions]);
  const bands = useMemo(() => reviewBandsData(state, items, scanned, TAKE_ON), [items, state.rows, state.decisions]);
  return (
    <ReviewBands state={state} items={items} bands={bands}
      onAction={(action) => {
        actions.push(action);
        setState((current) => applyReviewAction(current, action).state);
      }}
      onFix={(item, fix) => fixes.push([item, fix])} />
  );
}

function draw(initial: ReviewState, scanned: ScanPart) {
  const fixes: [IssueGroup, SuggestedFix][] = [];
  const actions: ReviewAction[] = [];
  render(<Harness initial={initial} scanned={scanned} fixes={fixes} actions={actions} />);
  return { fixes, actions };
}

const band = (name: RegExp) => screen.getByRole('region', { name });
const cardIn = (region: HTMLElement, title: string) => within(region).getByRole('article', { name: title });
const pills = (card: HTMLElement) => within(card).queryAllByText(/./, { selector: '.adk-badge' }).map((pill) => pill.textContent);

describe('review bands', () => {
  const testState = reviewTestState();
  const testScan: ScanPart = { rows: testState.rows, disposalPairs: testState.disposalPairs, sheetReviews: [], importSafety: importSafety([{ ready: true, unclassified: false }], []) };

  it('shows "No review items found" when there is nothing to review', () => {
    const clean = { ...testState, rows: testState.rows.filter((row) => row.id === 'Vehicles_4').map((row) => ({ ...row, values: { ...row.values, purchaseDate: '2022-01-01' } })) };
    draw(clean, testScan);
    screen.getByRole('heading', { name: 'No review items found' });
    screen.getByText('Tolvar did not flag any rows for review. You can still check the row table below before downloading the clean template.');
    expect(screen.queryByRole('region', { name: /^Must fix/ })).toBeNull();
  });

  it('draws Must fix cards with their pills, details and buttons, and hands each button to its handler', () => {
    const { fixes, actions } = draw(testState, testScan);
    screen.getByRole('heading', { name: 'Grouped review items — review before download' });
    screen.getByText('0 of 5 decisions resolved');
    screen.getByText('0 sheet overrides applied');
    const mustFix = band(/^Must fix — these rows will NOT be imported/);
    within(mustFix).getByText('Every row currently held out of the clean template is named here with the exact reason.');
    within(mustFix).getByText('Start here');
    expect(within(mustFix).getByTestId('band-count').textContent).toBe('5');

    const pairs = cardIn(mustFix, 'Possible disposal pairs');
    expect(pills(pairs)).toEqual(['Blocks export until decided']);
    within(pairs).getByText('2 affected rows');
    within(pairs).getByText('Blocking');
    // The card's "keep" fix is its review: the button opens the dialog.
    fireEvent.click(within(pairs).getByRole('button', { name: 'Review disposal-pair treatment' }));
    expect(fixes.map(([item, fix]) => [item.id, fix.id, fix.action])).toEqual([['possible-disposals', 'keep-possible-disposals-as-review', 'review_rows']]);

    const dates = cardIn(mustFix, 'Computers - Missing purchase dates');
    const details = within(dates).getByText('Details & what to do').closest('details')!;
    expect(details.open).toBe(false);
    fireEvent.click(within(dates).getByText('Details & what to do'));
    expect(details.open).toBe(true);
    within(details).getByText('If unchanged: 3 rows will NOT be imported.');
    within(details).getByText('Include without purchase dates with depreciation paused and Register Health flagged, add dates and re-scan, or move the rows to the Anomaly List.');
    const move = within(dates).getByRole('button', { name: 'Move all to Anomaly List' });
    expect(move.getAttribute('title')).toBe('Keep the rows traceable outside active class sheets.');
    fireEvent.click(move);
    expect(fixes.at(-1)![1].action).toBe('move_all_to_anomalies');
    // The review fix is not drawn twice.
    expect(within(dates).queryByRole('button', { name: 'Review individual rows' })).toBeNull();
    within(dates).getByRole('button', { name: 'Review rows' });
    expect(actions).toEqual([]);

    // Every held-out row, grouped by reason.
    const problems = within(mustFix).getByText(/^View problem rows \(/).closest('details')!;
    within(problems).getByText('View problem rows (8)');
    within(problems).getByText('3 rows · Vehicles');
    within(problems).getByText('row 3 · Toyota Hilux sold');
    within(problems).getByText('Vehicles · row 4 · Ford Ranger');
    within(problems).getByText('Purchase date is required.');
    // An unclassified row without a register label of its own is carded here, not left to the class sections.
    expect(pills(cardIn(mustFix, 'Office - Rows need a class'))).toEqual(['Blocks export until decided']);

    const check = band(/^Check — these rows will import as shown/);
    within(check).getByText('No additional checks in this review mode.');
  });

  it('switches modes, accepts every warning and ignores low/info groups on a scanned year-family register', async () => {
    const result = await scan(new Uint8Array(readFileSync(join(__dirname, '../fixtures', 'messy-year-families.xlsx'))), 'messy-year-families.xlsx');
    const { actions } = draw(reviewStateFromScan(result), result);
    const links = screen.getByTestId('bands-links');
    expect(within(links).getAllByRole('button').map((link) => link.textContent)).toEqual(['1 grouped red reason', '1 single red row', '1 duplicate acknowledgement']);
    const problems = screen.getByTestId('problem-rows') as HTMLDetailsElement;
    expect(problems.open).toBe(false);
    fireEvent.click(within(links).getByRole('button', { name: '1 grouped red reason' }));
    expect(problems.open).toBe(true);
    expect(document.activeElement).toBe(problems.querySelector('summary'));
    within(problems).getByText('2 rows · FAR');
    within(problems).getByText('Same reason for all 2 rows — open to see them.');
    within(problems).getByText('Old FAR · row 2 · Office furniture');

    screen.getByText('1 optional review item is hidden. Switch to Comprehensive Review to inspect split-asset suggestions and informational warnings.');
    const focused = screen.getByRole('button', { name: 'Focused Review' });
    const comprehensive = screen.getByRole('button', { name: 'Comprehensive Review (1)' });
    expect([focused.getAttribute('aria-pressed'), comprehensive.getAttribute('aria-pressed')]).toEqual(['true', 'false']);
    screen.getByText('Shows every Must-fix item, every duplicate group that needs acknowledgement, and the most important importable checks.');

    let check = band(/^Check/);
    const duplicate = cardIn(check, 'Possible duplicate assets');
    expect(pills(duplicate)).toEqual(['Acknowledge this group to import', 'Review only - nothing merged or deleted']);
    within(duplicate).getByRole('button', { name: 'Accept warning and include these assets' });
    expect(within(check).queryByRole('article', { name: 'FAR - Columns not imported' })).toBeNull();

    fireEvent.click(comprehensive);
    expect(comprehensive.getAttribute('aria-pressed')).toBe('true');
    screen.getByText('Shows the same required items plus all optional checks, split-asset suggestions, and low-confidence review items.');
    check = band(/^Check/);
    const columns = cardIn(check, 'FAR - Columns not imported');
    expect(pills(columns)).toEqual(['Will import as shown']);

    fireEvent.click(within(check).getByRole('button', { name: 'Accept all 1 warning — keep as the register states' }));
    expect(screen.getByTestId('review-notice').textContent)
      .toMatch(/^Accepted 1 warning group — values stay exactly as the register states\. Each acknowledgement is recorded for the audit trail\.$/);
    const accepted = cardIn(band(/^Check/), 'Possible duplicate assets');
    expect(pills(accepted)).toEqual(['Warning itself imports; red reason still blocks', 'Review only - nothing merged or deleted', 'Accepted — red reason still blocks']);
    expect(within(accepted).queryByRole('button', { name: 'Accept warning and include these assets' })).toBeNull();
    screen.getByText('1 of 3 decisions resolved');

    // "Ignore all" on the card records that one group; the bulk offer is gone with it.
    within(screen.getByTestId('bulk-ignore')).getByText('1 low/info review group can be ignored in bulk. This only marks the groups as reviewed and records the decision — it never changes source rows.');
    fireEvent.click(within(cardIn(band(/^Check/), 'FAR - Columns not imported')).getByRole('button', { name: 'Ignore all' }));
    expect(actions.at(-1)).toEqual({ kind: 'ignore_one', item: { id: 'FAR-ignored-columns', title: 'FAR - Columns not imported', rowIds: [] } });
    screen.getByText('FAR - Columns not imported: ignored. No rows were changed, deleted, merged, or excluded.');
    expect(screen.queryByTestId('bulk-ignore')).toBeNull();
    expect(pills(cardIn(band(/^Check/), 'FAR - Columns not imported'))).toEqual(['Will import as shown', 'Acknowledged — see the row outcome above']);

    fireEvent.click(screen.getByRole('button', { name: 'Focused Review' }));
    within(band(/^Check/)).getByText('No additional checks in this review mode.');
    expect(actions.filter((action) => action.kind === 'set_mode')).toEqual([{ kind: 'set_mode', mode: 'comprehensive' }, { kind: 'set_mode', mode: 'focused' }]);
  });

  it('offers "Ignore all" in bulk and "Convert all dep rates to useful life" with their actions', () => {
    const terms = (sheet: string): IssueGroup => ({
      id: `${sheet}-depreciation-terms`, issueType: 'depreciation_terms', severity: 'low', issueLevel: 'advisory', title: `${sheet} - Depreciation rate found`,
      description: '', sheetName: sheet, affectedRowIds: [], affectedRowCount: 0, acknowledged: false,
      suggestedFixes: [{ id: `${sheet}-convert`, label: 'Convert dep rate to useful life', description: '', action: 'set_depreciation_treatment', depreciationTreatment: 'convert_rate_to_life', sheetName: sheet }],
    });
    const items = [terms('Computers'), terms('Vehicles')];
    const actions: ReviewAction[] = [];
    render(<ReviewBands state={testState} items={items} bands={reviewBandsData(testState, items, testScan, TAKE_ON)} onAction={(action) => actions.push(action)} onFix={() => undefined} />);
    within(screen.getByTestId('bulk-convert')).getByText('Tolvar found depreciation-rate columns on 2 sheets. It will convert rates to useful life using 100 ÷ rate. Example: 20% becomes 5 years. No source data will be changed.');
    fireEvent.click(screen.getByRole('button', { name: 'Convert all dep rates to useful life' }));
    within(screen.getByTestId('bulk-ignore')).getByText(/^2 low\/info review groups can be ignored in bulk\./);
    fireEvent.click(within(screen.getByTestId('bulk-ignore')).getByRole('button', { name: 'Ignore all' }));
    expect(actions).toEqual([
      { kind: 'convert_all_rates', sheetNames: ['Computers', 'Vehicles'] },
      { kind: 'ignore_all', items: items.map((item) => ({ id: item.id, title: item.title, rowIds: [] })) },
    ]);
  });
});
