// The deferred tax tab: the schedule (here or in the full-window workspace), OCI
// warnings, the optional prior-year review, the rate reconciliation and the
// consistency check of linked rows. Every change is written at once; changes of the
// schedule or the rate recompile the workbook right after.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { newId } from '../engine/amounts.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow, PriorYearReviewRow } from '../engine/workbook.ts';
import { useChangeCount } from '../lib/useChangeCount.ts';
import { formatMoney } from '../engine/moneyText.ts';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { ConsistencyCheckTable } from './ConsistencyCheckRow.tsx';
import { DeferredScheduleTable } from './DeferredScheduleTable.tsx';
import { buildPriorYearReviewRows } from './priorYearReview.ts';
import { PriorYearReviewDialog } from './PriorYearReviewDialog.tsx';
import { effectiveRateText, rateReconciliationRows } from './rateReconciliationRows.ts';
import { MANUAL_BALANCE_MESSAGE, netBalanceSuffix, workbookRate } from './scheduleFigures.ts';
import { ScheduleWorkspace } from './ScheduleWorkspace.tsx';

export interface DeferredTaxPageProps {
  initialExpanded?: boolean;
  workspaceRequest?: { expanded: boolean };
  onExpandedChange?: (expanded: boolean) => void;
  onOpenGuide?: (rowId?: string) => void;
  suppressInitialCompile?: boolean;
}

export function DeferredTaxPage({ initialExpanded = false, workspaceRequest, onExpandedChange, onOpenGuide, suppressInitialCompile = false }: DeferredTaxPageProps) {
  const { currentWorkbook, compiledOutput, updateWorkbook, compileWorkbook } = useTaxWorkbook();
  const [expanded, setExpanded] = useState(initialExpanded);
  const [reviewOpen, setReviewOpen] = useState(false);
  const [errors, setErrors] = useState<Record<string, string>>({});
  const schedule: DeferredTaxScheduleRow[] = Array.isArray(currentWorkbook.deferredTax?.schedule) ? currentWorkbook.deferredTax!.schedule! : [];
  const reviewRows = currentWorkbook.deferredTax.priorYearReview;
  const temporary: AdjustmentRow[] = Array.isArray(currentWorkbook.currentTax?.temporaryDifferences) ? currentWorkbook.currentTax!.temporaryDifferences! : [];
  const rate = workbookRate(currentWorkbook.taxRate);
  const deferred = compiledOutput.deferredTax;
  const recon = compiledOutput.reconciliation;

  const setWorkspace = (next: boolean) => {
    setExpanded(next);
    onExpandedChange?.(next);
  };
  const lastRequest = useRef(workspaceRequest);
  useLayoutEffect(() => {
    if (!workspaceRequest || workspaceRequest === lastRequest.current) return;
    lastRequest.current = workspaceRequest;
    setWorkspace(workspaceRequest.expanded);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [workspaceRequest]);

  // Recompile right after the schedule or the rate changes, and once on the first visit.
  const compileKey = useChangeCount([currentWorkbook.deferredTax?.schedule, currentWorkbook.taxRate]);
  const compiledKey = useRef<number | undefined>(suppressInitialCompile ? compileKey : undefined);
  // Before the browser paints: the stale-figures banner that the edit raised is gone
  // again in the same frame, so typing neither flashes it nor lays the page out twice.
  useLayoutEffect(() => {
    if (compiledKey.current === compileKey) return;
    compiledKey.current = compileKey;
    compileWorkbook();
  }, [compileKey, compileWorkbook]);

  // The handlers keep their identity between renders, so the memoised schedule rows are
  // drawn again only when their own record changes; they read the latest schedule.
  const latestSchedule = useRef(schedule);
  latestSchedule.current = schedule;
  const writeSchedule = useCallback((next: DeferredTaxScheduleRow[]) => updateWorkbook({ deferredTax: { schedule: next } }), [updateWorkbook]);
  const changeRow = useCallback(
    (id: string, change: Partial<DeferredTaxScheduleRow>) =>
      writeSchedule(
        latestSchedule.current.map((row) => {
          if (row.id !== id) return row;
          const merged: DeferredTaxScheduleRow = { ...row, ...change };
          if (merged.autoPulled) delete merged.autoPulled;
          return merged;
        }),
      ),
    [writeSchedule],
  );
  const removeRow = useCallback((id: string) => writeSchedule(latestSchedule.current.filter((row) => row.id !== id)), [writeSchedule]);
  const manualBalance = useCallback(
    (row: DeferredTaxScheduleRow, field: 'openingBalance' | 'closingBalance', value: number, displayed: string) => {
      const key = `${String(row.id)}-${field}`;
      if (value < 0) {
        setErrors((was) => ({ ...was, [key]: MANUAL_BALANCE_MESSAGE }));
        return;
      }
      setErrors((was) => {
        const next = { ...was };
        delete next[key];
        return next;
      });
      changeRow(String(row.id), { [field]: value, position: displayed === 'liability' ? 'liability' : 'asset' });
    },
    [changeRow],
  );
  const addManual = () => writeSchedule([...schedule, { id: newId(), description: '', deferredLinkKey: '', position: 'asset', openingBalance: 0, closingBalance: 0, inputMode: 'manual' }]);
  const addMeasured = () => writeSchedule([...schedule, { id: newId(), description: '', deferredLinkKey: '', inputMode: 'measured', openingBalance: 0, closingBalance: 0 }]);

  const openReview = () => {
    updateWorkbook({ deferredTax: { priorYearReview: buildPriorYearReviewRows(schedule, reviewRows, rate) } });
    setReviewOpen(true);
  };
  const changeReview = (id: string, change: Partial<PriorYearReviewRow>) =>
    updateWorkbook({ deferredTax: { priorYearReview: reviewRows.map((row) => (row.id === id ? { ...row, ...change } : row)) } });

  const totals = deferred.totals;
  const suffix = netBalanceSuffix(totals.totalAsset, totals.totalLiability, totals.netBalance);
  const totalsLine = (
    <p className="tax-totals-line">
      <span>Total DTA: {formatMoney(totals.totalAsset)}</span> <span>Total DTL: {formatMoney(totals.totalLiability)}</span>{' '}
      <span>
        Net deferred tax balance: {formatMoney(totals.netBalance)}
        {suffix && ` ${suffix}`}
      </span>
    </p>
  );
  const addButtons = (
    <div className="tax-full-actions">
      <button type="button" className="tax-wipe-add" onClick={addManual}>
        + Add manual DTA/DTL row
      </button>
      <button type="button" className="tax-wipe-add" onClick={addMeasured}>
        + Add IAS 12 measured row
      </button>
    </div>
  );
  const table = <DeferredScheduleTable rows={schedule} temporary={temporary} rate={rate} errors={errors} onChange={changeRow} onRemove={removeRow} onManualBalance={manualBalance} />;
  const linkedRows = schedule.filter((row) => typeof row.deferredLinkKey === 'string' && row.deferredLinkKey !== '');
  const chip = deferred.linkReview.length === 0 ? 'No linked rows' : deferred.linkReview.every((link) => link.status === 'matched') ? 'Agrees' : 'Review';

  return (
    <div className="tax-page tax-deferred">
      <section className="tax-panel" data-guide-target="tax-deferred-overview" aria-label="Deferred tax schedule">
        <div className="tax-panel-header">
          <h3 className="tax-panel-title">Deferred tax schedule</h3>
          <div className="tax-full-actions">
            {onOpenGuide && (
              <button type="button" className="tax-button tax-button-small" data-guide-target="tax-deferred-guide" onClick={() => onOpenGuide()}>
                Guide
              </button>
            )}
            <button
              type="button"
              className="tax-button tax-button-small"
              data-guide-target="tax-deferred-expand"
              aria-label="Expand schedule"
              title="Expand schedule to use the full work area"
              onClick={() => setWorkspace(true)}
            >
              <svg width="14" height="14" viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth="1.6" aria-hidden="true">
                <path d="M2 6V2h4M14 6V2h-4M2 10v4h4M14 10v4h-4" />
              </svg>
            </button>
          </div>
        </div>
        <p className="tax-muted">
          Manual rows use explicit DTA/DTL positions; measured rows need an item kind plus carrying amount and tax base — see each row&apos;s explanation below, or open the Guide.
        </p>
        {expanded ? (
          <p className="tax-muted">Schedule is open in the focused workspace. Close that view to edit it here again.</p>
        ) : (
          <>
            {table}
            <div className="tax-table-foot">
              {addButtons}
              {totalsLine}
            </div>
          </>
        )}
      </section>

      {deferred.ociWarnings.length > 0 && (
        <section className="tax-panel tax-panel-warn" data-guide-target="tax-deferred-oci-warning" aria-label="Other comprehensive income">
          <h3 className="tax-panel-title">Other comprehensive income — handled outside Tolvar in this version</h3>
          <ul className="tax-warning-list">
            {deferred.ociWarnings.map((warning, index) => (
              <li key={index}>{warning}</li>
            ))}
          </ul>
        </section>
      )}

      <section className="tax-panel" data-guide-target="tax-prior-year-review-prompt" aria-label="Prior-year review">
        <h3 className="tax-panel-title">Perform prior-year deferred tax balance review?</h3>
        <p className="tax-muted">Compare deferred tax opening balances with your signed prior-year AFS in a separate, optional review page.</p>
        <button type="button" className="tax-button" onClick={openReview}>
          Yes — open review
        </button>
      </section>

      <section className="tax-panel" data-guide-target="tax-deferred-reconciliation" aria-label="Tax rate reconciliation">
        <h3 className="tax-panel-title">Tax rate reconciliation</h3>
        <p className="tax-muted">
          Reconciles accounting profit/(loss) at the statutory rate ({String(currentWorkbook.taxRate ?? '')}%) to the total tax expense per the workbook (current tax plus the profit-or-loss deferred tax movement).
        </p>
        <table className="tax-table">
          <thead>
            <tr>
              <th scope="col">Description</th>
              <th scope="col" className="tax-num">Full amount (R)</th>
              <th scope="col" className="tax-num">Tax effect (R)</th>
            </tr>
          </thead>
          <tbody>
            {rateReconciliationRows(recon).map((row, index) => (
              <tr key={index} className={row.warn ? 'tax-warn-text' : undefined}>
                <td>{row.label}</td>
                <td className="tax-num tax-figure">{row.fullAmount === undefined ? '—' : formatMoney(row.fullAmount)}</td>
                <td className="tax-num tax-figure">{formatMoney(row.taxEffect)}</td>
              </tr>
            ))}
          </tbody>
        </table>
        <p>Effective tax rate: {effectiveRateText(recon)}</p>
        {Math.abs(recon.reconDifference) > 0.5 && <p className="tax-warn-text">The reconciliation does not currently balance — review the recon items above.</p>}
      </section>

      {(
        <section className="tax-panel" data-guide-target={expanded ? undefined : 'tax-deferred-consistency'} aria-label="Consistency check">
          <h3 className="tax-panel-title">Consistency check</h3>
          {linkedRows.length === 0 ? (
            <p className="tax-muted">No linked rows — link deferred tax rows to temporary differences above to enable consistency checking.</p>
          ) : (
            <ConsistencyCheckTable rows={linkedRows} temporary={temporary} rate={rate} />
          )}
        </section>
      )}

      {expanded && (
        <ScheduleWorkspace
          onClose={() => setWorkspace(false)}
          onOpenGuide={onOpenGuide && ((rowId) => onOpenGuide(rowId))}
          footer={
            <>
              {addButtons}
              {totalsLine}
              <span data-guide-target="tax-deferred-consistency">
                Consistency check{' '}
                <span className={`tax-chip-status ${chip === 'Agrees' ? 'tax-chip-good' : chip === 'Review' ? 'tax-chip-review' : 'tax-chip-muted'}`}>{chip}</span>
              </span>
            </>
          }
        >
          {table}
        </ScheduleWorkspace>
      )}

      {reviewOpen && <PriorYearReviewDialog rows={reviewRows} onChange={changeReview} onClose={() => setReviewOpen(false)} />}
    </div>
  );
}
