// Loaded into assetdesk's page by smart-issue-dialog.test.ts: a scanned messy register's
// review items, each with a button that opens its issue review dialog, every decision
// going through the review's own operations.
import { useMemo, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ASSET_CLASS_ORDER } from '../../../apps/assetdesk/web/src/model/assetClasses.ts';
import { reviewItems } from '../../../apps/assetdesk/web/src/smartImport/page/reviewFigures.ts';
import { applyReviewAction } from '../../../apps/assetdesk/web/src/smartImport/review/decisionActions.ts';
import { IssueDialog } from '../../../apps/assetdesk/web/src/smartImport/review/IssueDialog.tsx';
import { reviewStateFromScan, type ReviewState } from '../../../apps/assetdesk/web/src/smartImport/review/reviewState.ts';
import { scan } from '../../../apps/assetdesk/web/src/smartImport/scan.ts';
import type { SheetReview } from '../../../apps/assetdesk/web/src/smartImport/sheetReview.ts';

function Harness({ initial, sheetReviews }: { initial: ReviewState; sheetReviews: SheetReview[] }) {
  const [state, setState] = useState(initial);
  const items = useMemo(() => reviewItems(state, sheetReviews, '2026-02-28'), [state.rows, state.decisions, state.sheetMappings]);
  (globalThis as Record<string, unknown>).reviewState = state;
  const act = (action: Parameters<typeof applyReviewAction>[1]) => setState((current) => applyReviewAction(current, action).state);
  return (
    <div className="space-y-3" data-testid="issue-probe">
      <p className="adk-card text-sm font-semibold" role="status" data-testid="review-notice">{state.view.notice}</p>
      <ul className="space-y-1">
        {items.map((item) => (
          <li key={item.id}>
            <button type="button" className="adk-btn" onClick={() => act({ kind: 'open_issue', issueId: item.id })}>
              Open {item.title}
            </button>
          </li>
        ))}
      </ul>
      <IssueDialog state={state} items={items} classOptions={ASSET_CLASS_ORDER} onAction={act} />
    </div>
  );
}

(globalThis as Record<string, unknown>).assetdeskIssueProbe = {
  /** Scans the workbook bytes and lists its review items. */
  async mount(element: HTMLElement, bytes: number[], name: string) {
    const result = await scan(new Uint8Array(bytes), name);
    createRoot(element).render(<Harness initial={reviewStateFromScan(result)} sheetReviews={result.sheetReviews} />);
  },
};
