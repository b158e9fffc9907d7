// The Exceptions / close page: what is still open before the selected claim period is
// locked, the reviewer's decisions on exceptions, closing clean weeks, and the lock.
import { useState } from 'react';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { reviewerStamp } from '../../lib/checkIn/index.ts';
import type { ExceptionRecord } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { now } from '../../lib/model/units.ts';
import {
  buildResolution, closeCleanWeeks, closeSummaryText, lockPeriod, periodControl, resolveException, unlockPeriod, type ResolutionChoice,
} from '../../lib/weekClose/index.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { OpenExceptions, ResolvedExceptions } from './ExceptionTables.tsx';
import { PeriodControlCard, type CloseOutcome } from './PeriodControlCard.tsx';

export interface ExceptionsCloseScreenProps {
  selectedExceptionId?: string | null;
  onSelectedExceptionIdChange?(id: string | null): void;
}

export const NO_STAMP = 'Set your initials under Company setup so resolutions and lock actions are stamped.';

export function ExceptionsCloseScreen({ selectedExceptionId = null, onSelectedExceptionIdChange }: ExceptionsCloseScreenProps) {
  const { doc, updateDoc } = useDocument();
  const [unlockReason, setUnlockReason] = useState('');
  const [closeOutcome, setCloseOutcome] = useState<CloseOutcome | null>(null);
  const [highlight, setHighlight] = useState<string | null>(selectedExceptionId);
  const [trackedSelection, setTrackedSelection] = useState(selectedExceptionId);
  if (trackedSelection !== selectedExceptionId) {
    setTrackedSelection(selectedExceptionId);
    setHighlight(selectedExceptionId);
  }

  const stamp = reviewerStamp(doc.business);
  const period = selectedPeriod(doc);
  const control = periodControl(doc);

  const resolve = (exception: ExceptionRecord, choice: ResolutionChoice) => {
    if (!stamp) return;
    const at = now();
    updateDoc((latest) => {
      const by = reviewerStamp(latest.business);
      const current = latest.exceptions.find((e) => e.id === exception.id);
      if (!by || !current || current.status !== 'Open') return latest;
      const resolved = resolveException(current, buildResolution(current, choice, by, at, unlockReason));
      return { ...latest, exceptions: latest.exceptions.map((e) => (e === current ? resolved : e)) };
    });
    setHighlight(null);
    onSelectedExceptionIdChange?.(null);
  };

  const closeWeeks = () => {
    let outcome: CloseOutcome | null = null;
    updateDoc((latest) => {
      const result = closeCleanWeeks(latest, now());
      outcome = { summary: closeSummaryText(result), reasons: result.dirtyReasonCounts.filter((r) => r.count > 0) };
      return result.doc;
    });
    setCloseOutcome(outcome);
  };

  const lock = () => updateDoc((latest) => lockPeriod(latest, reviewerStamp(latest.business), now()));
  const unlock = () => {
    updateDoc((latest) => unlockPeriod(latest, reviewerStamp(latest.business), now(), unlockReason));
    setUnlockReason('');
  };

  return (
    <div className="space-y-6" data-exceptions-close="">
      <HelperPanel title="What is still open before you lock">
        <p className="text-sm">
          Exceptions are raised from week check-in when the dip does not match the books. Resolve each open item, then lock the period. Every
          resolution records your initials, date, action, and reason.
        </p>
        <p className="mt-2 text-sm">
          Tank variance review records the workflow decision on an accepted stock adjustment. It never changes an unexplained shortage into eligible
          litres.
        </p>
        <p className="mt-2 text-sm">
          The close checks and tables below use the selected claim period. Unlinked exceptions and records with missing or malformed links remain
          visible because the app cannot safely place them in another period.
        </p>
      </HelperPanel>
      <PeriodScopeNotice period={period} />
      {!stamp ? <p className="border border-solid border-amber-300 bg-amber-50 p-3 text-sm text-amber-900" role="note">{NO_STAMP}</p> : null}
      {control.locked ? (
        <div className="border border-solid border-line bg-surface p-3 text-sm" data-period-locked="">
          <p className="font-semibold">The selected period is locked.</p>
          <p>Locked at {control.lock.lockedAt || 'an unrecorded time'} by {control.lock.lockedBy || 'an unknown reviewer'}.</p>
          <p className="mt-1 text-muted">
            Eligibility and VAT201 review actions are read-only. Review the history below, then enter a specific correction reason in the unlock
            field if changes are required. The unlock records your initials and timestamp and returns the period to In review.
          </p>
        </div>
      ) : null}
      <PeriodControlCard
        control={control}
        stamp={stamp}
        closeOutcome={closeOutcome}
        unlockReason={unlockReason}
        onUnlockReasonChange={setUnlockReason}
        onCloseCleanWeeks={closeWeeks}
        onLock={lock}
        onUnlock={unlock}
      />
      <OpenExceptions exceptions={control.openExceptions} selectedId={highlight} canResolve={stamp !== ''} onResolve={resolve} />
      <ResolvedExceptions exceptions={control.resolvedExceptions} />
    </div>
  );
}
