// Loaded into assetdesk's page by smart-review.test.ts: the Smart Import review screen
// over a small scanned register, with the disposal pair review in its dialog, every
// decision going through the review's own operations.
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import { applyReviewAction, type ReviewAction } from '../../../apps/assetdesk/web/src/smartImport/review/decisionActions.ts';
import { ColumnPicker } from '../../../apps/assetdesk/web/src/smartImport/review/ColumnPicker.tsx';
import { PairReview } from '../../../apps/assetdesk/web/src/smartImport/review/PairReview.tsx';
import { ReviewDialog } from '../../../apps/assetdesk/web/src/smartImport/review/ReviewDialog.tsx';
import { ReviewScreen } from '../../../apps/assetdesk/web/src/smartImport/review/ReviewScreen.tsx';
import { sheetLines, type SheetLine } from '../../../apps/assetdesk/web/src/smartImport/review/reviewSummary.ts';
import { reviewStateFromScan, type ReviewState } from '../../../apps/assetdesk/web/src/smartImport/review/reviewState.ts';
import { scan } from '../../../apps/assetdesk/web/src/smartImport/scan.ts';
import { ASSET_CLASS_ORDER } from '../../../apps/assetdesk/web/src/model/assetClasses.ts';
import { reviewTestState } from '../../../apps/assetdesk/web/src/smartImport/review/reviewTestState.ts';

const line = (sheetName: string, rowCount: number, extra: Partial<SheetLine> = {}): SheetLine => ({
  sheetName, rowCount, sheetType: 'fixed_asset_register', detectedClass: null, defaultAction: 'include', action: 'include', warnings: [], excludedBeforeScan: false, ...extra,
});

function ScannedHarness({ initial, sheets }: { initial: ReviewState; sheets: SheetLine[] }) {
  const [state, setState] = useState(initial);
  return (
    <ReviewScreen state={state} sheets={sheets} takeOn={{ date: '2026-02-28', confirmed: true }} classOptions={ASSET_CLASS_ORDER}
      taxColumnsDetected={false} importSafety={null} writtenRows={state.rows.filter((row) => row.reviewedForExport).length}
      readinessSentence="" canDownload saving={false}
      onAction={(action) => setState((current) => {
        const next = applyReviewAction(current, action).state;
        (globalThis as Record<string, unknown>).reviewDecisions = next.decisions;
        return next;
      })}
      onDownload={() => undefined} />
  );
}

function Harness() {
  const [state, setState] = useState(reviewTestState);
  const act = (action: ReviewAction) => setState((current) => applyReviewAction(current, action).state);
  const open = state.view.openIssueId === 'possible_disposals';
  const picking = state.view.openIssueId === 'cost_mapping';
  const [picked, setPicked] = useState('');
  const computers = state.sheetMappings.find((mapping) => mapping.sheetName === 'Computers')!;
  return (
    <>
      <ReviewScreen
        state={state}
        sheets={[line('Computers', 4, { detectedClass: 'Computer' }), line('Vehicles', 6), line('Office', 2),
          line('Notes', 9, { sheetType: 'notes_metadata', action: 'exclude', defaultAction: 'exclude', excludedBeforeScan: true })]}
        takeOn={{ date: '2026-02-28', confirmed: true }}
        classOptions={['Computer', 'Furniture & fittings', 'Motor vehicles']}
        taxColumnsDetected
        importSafety={null}
        writtenRows={state.rows.filter((row) => row.reviewedForExport).length}
        readinessSentence="Readiness is worked out from the export gates."
        canDownload
        saving={false}
        onAction={act}
        onDownload={() => undefined}
        reviewBands={(
          <section className="adk-card">
            <button type="button" className="adk-btn" onClick={() => act({ kind: 'open_issue', issueId: 'possible_disposals' })}>
              Review disposal-pair treatment
            </button>
            <button type="button" className="adk-btn ml-2" onClick={() => act({ kind: 'open_issue', issueId: 'cost_mapping' })}>
              Change mapping
            </button>
            {picked && <p data-testid="picked">{picked}</p>}
          </section>
        )}
      />
      {open && (
        <ReviewDialog label="Smart Import issue review" onClose={() => act({ kind: 'open_issue', issueId: null })}>
          <PairReview state={state} title="Possible disposals" onAction={act} onKeep={() => act({ kind: 'open_issue', issueId: null })} />
        </ReviewDialog>
      )}
      {picking && (
        <ReviewDialog label="Fix cost mapping for Computers" onClose={() => act({ kind: 'open_issue', issueId: null })}>
          <ColumnPicker sheetName="Computers" headers={computers.headerValues} rows={state.rows.filter((row) => row.sourceSheet === 'Computers')}
            fields={[{ field: 'cost', label: 'Cost' }, { field: 'usefulLife', label: 'Useful life (years)' }]} initialField="cost"
            onApply={(field, column) => {
              setPicked(`${field} ${column}`);
              act({ kind: 'open_issue', issueId: null });
            }} />
        </ReviewDialog>
      )}
    </>
  );
}

(globalThis as Record<string, unknown>).assetdeskReviewProbe = {
  mount(element: HTMLElement) {
    createRoot(element).render(<Harness />);
  },
  /** Scans the workbook bytes and shows the review of its rows. */
  async mountScanned(element: HTMLElement, bytes: number[], name: string) {
    const result = await scan(new Uint8Array(bytes), name);
    createRoot(element).render(<ScannedHarness initial={reviewStateFromScan(result)} sheets={sheetLines(result.sheetReviews)} />);
  },
};
