// "Exact confirmation": the snapshot the reviewer confirms, their initials and note.
import type { RefObject } from 'react';
import { FigureTile } from '../../components/FigureTile.tsx';
import type { Vat201Review } from '../../lib/claim/vat201Review.ts';
import { litresText, optionalLitres, randText, rateText, signedLitresText } from './vat201Texts.ts';

export type FlaggedField = 'initials' | 'note' | null;

export interface Vat201ConfirmationProps {
  report: Vat201Review;
  periodLabel: string;
  locked: boolean;
  stale: boolean;
  initials: string;
  note: string;
  flagged: FlaggedField;
  message: string | null;
  initialsRef: RefObject<HTMLInputElement>;
  noteRef: RefObject<HTMLTextAreaElement>;
  onInitials(text: string): void;
  onNote(text: string): void;
  onConfirm(): void;
  onRefresh(): void;
  onCancel(): void;
}

const LEGACY = 'Not recorded (legacy snapshot)';

export function Vat201Confirmation(props: Vat201ConfirmationProps) {
  const { report, stale, locked, flagged } = props;
  const s = report.claimSummarySnapshot;
  const failed = report.readinessSnapshot.checks.filter((c) => !c.passed).length;
  return (
    <div className="space-y-3 border border-solid border-teal-300 bg-teal-50 p-3" role="region" aria-label="Exact confirmation">
      <h3 className="font-semibold">Exact confirmation</h3>
      <p className="text-sm">Period: {props.periodLabel} · {s.periodStart} to {s.periodEnd}</p>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2 lg:grid-cols-4">
        <FigureTile label="Purchased" value={litresText(s.totalPurchasedLitres)} />
        <FigureTile label="Allocated issues" value={litresText(s.allocatedIssueLitres)} />
        <FigureTile label="Automatic 100%" value={optionalLitres(s.automaticallyEligibleIssueLitres, LEGACY)} />
        <FigureTile label="Automatic 0%" value={optionalLitres(s.automaticallyNonEligibleIssueLitres, LEGACY)} />
        <FigureTile label="Manual eligible" value={optionalLitres(s.manuallyReviewedEligibleIssueLitres, LEGACY)} />
        <FigureTile label="Manual non-eligible" value={optionalLitres(s.manuallyReviewedNonEligibleIssueLitres, LEGACY)} />
        <FigureTile label="Classified eligible" value={litresText(s.reviewedEligibleIssueLitres)} />
        <FigureTile label="Classified non-eligible" value={litresText(s.reviewedNonEligibleIssueLitres)} />
        <FigureTile label="Unresolved" value={litresText(s.unresolvedIssueLitres)} flagged={s.unresolvedIssueLitres !== 0} />
        <FigureTile label="Known losses" value={litresText(s.recordedKnownLossLitres)} />
        <FigureTile label="Accepted shortage" value={litresText(s.unexplainedShortageLitres)} />
        <FigureTile label="Signed tank variance" value={signedLitresText(s.signedTankVarianceLitres)} />
        <FigureTile label="Tank surplus" value={litresText(s.tankSurplusLitres)} />
        <FigureTile label="Refund rate" value={rateText(report.summary.refundRate)} />
        <FigureTile label="Estimated refund" value={randText(s.estimatedRefundAmount)} />
        <FigureTile label="Readiness" value={report.readinessSnapshot.status} flagged={failed > 0}
          detail={failed === 0 ? 'All readiness checks passed.' : `${failed} readiness check(s) still failed.`} />
      </div>
      <div className="border border-solid border-line bg-surface p-2 text-sm">
        <p className="font-semibold">Accepted-risk items ({report.acceptedRisks.length})</p>
        {report.acceptedRisks.length === 0 ? <p>No accepted high-risk items are included in this snapshot.</p> : (
          <ul className="list-disc pl-5">
            {report.acceptedRisks.map((r) => <li key={r.issueId}>{r.severity} · {r.title} — Reviewer reason: {r.reviewerNote}</li>)}
          </ul>
        )}
      </div>
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor="vat201-reviewer-initials">Reviewer initials</label>
          <input id="vat201-reviewer-initials" ref={props.initialsRef} className="input uppercase" maxLength={12} value={props.initials} disabled={locked}
            aria-invalid={flagged === 'initials' ? true : undefined} onChange={(e) => props.onInitials(e.target.value)} />
          {flagged === 'initials' && props.message ? <p className="text-sm text-red-700">{props.message}</p> : null}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="vat201-review-note">VAT201 review note</label>
          <textarea id="vat201-review-note" ref={props.noteRef} className="input" rows={3} placeholder="Required: describe the support and controls checked"
            value={props.note} disabled={locked} aria-invalid={flagged === 'note' ? true : undefined} onChange={(e) => props.onNote(e.target.value)} />
          {flagged === 'note' && props.message ? <p className="text-sm text-red-700">{props.message}</p> : null}
        </div>
      </div>
      {stale ? <p className="text-sm text-red-700" role="alert">The selected-period snapshot changed after this confirmation opened. Refresh it before saving.</p> : null}
      <div className="flex flex-wrap gap-2">
        <button type="button" className="btn-primary" disabled={locked || stale || !report.canReview} onClick={props.onConfirm}>
          Confirm VAT201 review for {props.periodLabel}
        </button>
        {stale ? <button type="button" className="btn-secondary" onClick={props.onRefresh}>Refresh exact confirmation</button> : null}
        <button type="button" className="btn-secondary" onClick={props.onCancel}>Cancel</button>
      </div>
    </div>
  );
}
