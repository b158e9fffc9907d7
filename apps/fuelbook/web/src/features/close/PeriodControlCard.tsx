// The selected period's control card: the lock checks, closing all clean weeks, and
// locking or unlocking the period with a reason.
import type { DirtyReasonCount, PeriodControl } from '../../lib/weekClose/index.ts';
import { mlToLitres } from '../../lib/model/units.ts';

export interface CloseOutcome {
  summary: string;
  reasons: DirtyReasonCount[];
}

export interface PeriodControlCardProps {
  control: PeriodControl;
  stamp: string;
  closeOutcome: CloseOutcome | null;
  unlockReason: string;
  onUnlockReasonChange(text: string): void;
  onCloseCleanWeeks(): void;
  onLock(): void;
  onUnlock(): void;
}

export function PeriodControlCard(props: PeriodControlCardProps) {
  const { control, stamp, closeOutcome, unlockReason } = props;
  const open = control.openExceptions.length;
  const canLock = control.ready && !control.locked && stamp !== '';
  const canUnlock = control.locked && unlockReason.trim() !== '' && stamp !== '';
  return (
    <section className="card space-y-4" aria-labelledby="period-control-heading" data-guide-target="exceptions-period-control">
      <div className="flex flex-wrap items-center gap-3">
        <h3 id="period-control-heading" className="text-base font-semibold">Ready to lock</h3>
        <span className={`status ${control.ready ? 'status-ok' : 'status-warn'}`} data-lock-readiness="">{control.ready ? 'Ready to lock' : 'Not ready'}</span>
      </div>
      <ul className="space-y-1 text-sm" aria-label="Lock checks">
        {control.checks.map((check, i) => (
          <li key={`${check.code}-${i}`} data-check-ok={check.ok ? 'true' : 'false'} className={check.ok ? 'text-emerald-800' : 'text-red-700'}>
            {check.ok ? '✓ ' : '✗ '}{check.message}
          </li>
        ))}
      </ul>
      <p className="text-sm">Posted tank issues this period: {mlToLitres(control.postedTankIssueMl)} L</p>
      {open > 0 ? <p className="text-sm text-amber-900">{open} open exception{open === 1 ? '' : 's'} still need review before you lock.</p> : null}

      <div className="space-y-2">
        <p className="text-sm text-muted">
          Weeks that are signed, posted, dipped, and balanced can be closed together. Weeks with a variance, missing dip, or open exception stay for
          individual review.
        </p>
        <button type="button" className="btn-secondary" disabled={control.locked} onClick={props.onCloseCleanWeeks}>Close all clean weeks</button>
        {closeOutcome ? (
          <div role="status" className="text-sm" data-close-result="">
            <p>{closeOutcome.summary}</p>
            {closeOutcome.reasons.length > 0 ? (
              <ul className="list-disc pl-5">
                {closeOutcome.reasons.map((r) => <li key={r.code}>{r.label}: {r.count}</li>)}
              </ul>
            ) : null}
          </div>
        ) : null}
      </div>

      <div className="space-y-2 border-t border-solid border-line pt-3">
        <button type="button" className="btn-primary" disabled={!canLock} onClick={props.onLock} data-guide-target="exceptions-lock">Lock period</button>
        <div className="max-w-lg">
          <label className="label" htmlFor="period-unlock-reason">Required reason for unlocking</label>
          <input id="period-unlock-reason" className="input" placeholder="e.g. Correct supplier invoice allocation" value={unlockReason}
            disabled={!control.locked} onChange={(e) => props.onUnlockReasonChange(e.target.value)} />
        </div>
        <button type="button" className="btn-secondary" disabled={!canUnlock} onClick={props.onUnlock}>Unlock with reason</button>
        {!control.locked && control.lock.unlockReason ? (
          <p className="text-sm text-muted" data-last-unlock="">Last unlock: {control.lock.unlockReason}</p>
        ) : null}
      </div>
    </section>
  );
}
