// The week check-in card under a sheet's capture grid: the foreman's signature, the
// closing dip previewed against the tank week's books, its acceptance with the one
// variance adjustment, and reopening an accepted week.
import { useEffect, useId, useMemo, useState } from 'react';
import { acceptClosingDip, isDateInLockedPeriod, reopenTankWeek, reviewerStamp, type CheckInStatus } from '../../../lib/checkIn/index.ts';
import type { DieselDocument, WeeklySheet } from '../../../lib/model/document.ts';
import { ensureTankWeekForSheet, reconcileTankWeek, tankWeekForSheet } from '../../../lib/model/tankWeeks.ts';
import { formatLitresPrecise, now } from '../../../lib/model/units.ts';
import {
  DIP_RANGE_ERROR, adjustmentSentence, dipText, initialDipText, litresOf, previewCheckIn, readTypedDip, signedLitresOf,
} from './checkInCardModel.ts';
import { clearSheetImportAcknowledgements } from './importAcknowledgement.ts';

export interface CheckInCardProps {
  sheet: WeeklySheet;
  doc: DieselDocument;
  updateDoc(change: (doc: DieselDocument) => DieselDocument): void;
  /** The imported close page's reading of the dip, in litres, not yet accepted. */
  importedClosingLitres?: number | null;
  readOnly?: boolean;
}

const STATUS_CLASS: Record<CheckInStatus, string> = {
  Balanced: 'status-ok',
  'Awaiting dip': 'status-muted',
  'Needs correction': 'status-risk',
  'Shortage recorded': 'status-warn',
  'Surplus review': 'status-warn',
};

export const LOCKED_NOTICE = 'This claim period is locked. Signature and closing dip cannot be changed.';
export const OPEN_NOTICE = 'Enter the physical dip to preview the reconciliation. Nothing is posted until you accept it.';
export const ACCEPT_TICK = 'I reviewed this exact variance and accept the adjustment shown above.';
export const REOPENED = 'Tank week reopened. Any current variance adjustment was reversed; enter and accept a new dip when ready.';

type Message = { kind: 'error' | 'done'; text: string } | null;

export function CheckInCard({ sheet, doc, updateDoc, importedClosingLitres, readOnly = false }: CheckInCardProps) {
  const ids = useId();
  const week = tankWeekForSheet(doc.tankWeeks, sheet);
  const periodLocked = isDateInLockedPeriod(doc, sheet.weekEnd);
  const frozen = readOnly || periodLocked;
  const recordedDip = sheet.closeBlock?.physicalClosingLitres ?? null;
  const acceptedMl = typeof week?.acceptedClosingMl === 'number' ? week.acceptedClosingMl : null;

  const [dipTextValue, setDipText] = useState(() => initialDipText(week, sheet));
  const [tickedFingerprint, setTickedFingerprint] = useState<string | null>(null);
  const [reopenAsked, setReopenAsked] = useState(false);
  const [message, setMessage] = useState<Message>(null);

  useEffect(() => {
    setDipText(initialDipText(week, sheet));
    setTickedFingerprint(null);
    setReopenAsked(false);
    // Reset only when the sheet, its recorded dip or the accepted closing changes.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [sheet.id, recordedDip, acceptedMl]);

  const typed = readTypedDip(dipTextValue);
  const preview = useMemo(() => (typed.kind === 'value' ? previewCheckIn(doc, sheet, typed.ml) : null), [doc, sheet, typed.kind, typed.kind === 'value' ? typed.ml : null]);
  const required = preview?.checkIn.requiredAdjustmentMl ?? 0;
  const ticked = preview !== null && tickedFingerprint === preview.fingerprint;
  const replacing = acceptedMl !== null && typed.kind === 'value' && typed.ml !== acceptedMl;
  const canAccept = !frozen && preview !== null && !preview.checkIn.reconciliation.negativeStock && (required === 0 || ticked);

  const change = (apply: (latest: DieselDocument) => DieselDocument) =>
    updateDoc((latest) => {
      const next = apply(latest);
      return next === latest ? latest : clearSheetImportAcknowledgements(next, sheet.id);
    });

  const setSigned = (signed: boolean) => {
    if (frozen) return;
    change((latest) => ({
      ...latest,
      sheets: latest.sheets.map((s) => (s.id === sheet.id ? { ...s, closeBlock: { ...s.closeBlock, foremanSignaturePresent: signed }, updatedAt: now() } : s)),
    }));
  };

  const accept = () => {
    if (!canAccept || typed.kind !== 'value') return;
    let text = '';
    let failed = false;
    change((latest) => {
      const current = latest.sheets.find((s) => s.id === sheet.id);
      if (!current) {
        failed = true;
        text = 'This sheet no longer exists.';
        return latest;
      }
      const at = now();
      const prepared = ensureTankWeekForSheet(latest, current, at);
      const outcome = acceptClosingDip(prepared.doc, {
        tankWeekId: prepared.tankWeek.id, sheetId: current.id, physicalClosingMl: typed.ml, acceptedAt: at, acceptedBy: reviewerStamp(latest.business),
      });
      if (!outcome.ok) {
        failed = true;
        text = outcome.message;
        return latest;
      }
      text = outcome.changed ? `${outcome.status}. The accepted dip and litre movement audit trail are saved.` : `${outcome.status}. Nothing changed.`;
      return outcome.changed ? outcome.doc : latest;
    });
    setMessage({ kind: failed ? 'error' : 'done', text });
  };

  const reopen = () => {
    if (frozen || !week) return;
    let text = REOPENED;
    let failed = false;
    change((latest) => {
      const outcome = reopenTankWeek(latest, { tankWeekId: week.id, sheetId: sheet.id, reopenedAt: now(), reopenedBy: reviewerStamp(latest.business) });
      if (!outcome.ok) {
        failed = true;
        text = outcome.message;
        return latest;
      }
      return outcome.doc;
    });
    setReopenAsked(false);
    setMessage({ kind: failed ? 'error' : 'done', text });
  };

  const acceptedRecon = week && acceptedMl !== null ? reconcileTankWeek(doc, week) : null;
  const acceptedStatus = week && acceptedMl !== null ? previewCheckIn(doc, sheet, acceptedMl)?.checkIn.status : undefined;
  const suggestion = typeof importedClosingLitres === 'number' && Number.isFinite(importedClosingLitres) ? importedClosingLitres : null;

  return (
    <section className="card space-y-4" aria-labelledby={`${ids}-heading`} data-check-in-card="" data-guide-target="sheet-check-in">
      <div>
        <h3 id={`${ids}-heading`} className="text-base font-semibold">Week check-in</h3>
        <p className="text-sm text-muted" data-check-in-notice="">{periodLocked ? LOCKED_NOTICE : OPEN_NOTICE}</p>
      </div>

      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={sheet.closeBlock?.foremanSignaturePresent === true} disabled={frozen}
          onChange={(e) => setSigned(e.target.checked)} />
        Was the sheet signed by the foreman?
      </label>

      <div className="max-w-xs">
        <label className="label" htmlFor={`${ids}-dip`}>Physical closing dip (L)</label>
        <input id={`${ids}-dip`} className="input" inputMode="decimal" autoComplete="off" value={dipTextValue} disabled={frozen}
          aria-invalid={typed.kind === 'invalid'} aria-describedby={typed.kind === 'invalid' ? `${ids}-dip-error` : undefined}
          onChange={(e) => { setDipText(e.target.value); setMessage(null); }}
          onKeyDown={(e) => { if (e.key === 'Enter') accept(); }} />
        {typed.kind === 'invalid' ? <p id={`${ids}-dip-error`} role="alert" className="mt-1 text-sm text-red-700">{DIP_RANGE_ERROR}</p> : null}
      </div>

      {suggestion !== null ? (
        <p className="flex flex-wrap items-center gap-2 text-sm" data-imported-suggestion="">
          <span>Imported suggestion — not accepted: <strong>{formatLitresPrecise(suggestion)}</strong></span>
          <button type="button" className="btn-secondary" disabled={frozen} onClick={() => { setDipText(dipText(suggestion)); setMessage(null); }}>
            Use in preview
          </button>
        </p>
      ) : null}

      {preview ? (
        <div className="space-y-3" data-check-in-preview="">
          <span className={`status ${STATUS_CLASS[preview.checkIn.status]}`} data-check-in-status="">{preview.checkIn.status}</span>
          <dl className="grid grid-cols-2 gap-x-6 gap-y-1 text-sm sm:grid-cols-4">
            <Figure label="Opening" value={litresOf(preview.checkIn.reconciliation.openingMl)} />
            <Figure label="Purchases in" value={litresOf(preview.checkIn.reconciliation.purchasesMl + preview.checkIn.reconciliation.transfersInMl)} />
            <Figure label="Issues out" value={litresOf(preview.checkIn.reconciliation.issuesMl + preview.checkIn.reconciliation.transfersOutMl + preview.checkIn.reconciliation.recordedLossesMl)} />
            <Figure label="Expected closing" value={litresOf(preview.checkIn.reconciliation.expectedClosingMl)} />
            <Figure label="Physical dip" value={litresOf(typed.kind === 'value' ? typed.ml : 0)} />
            <Figure label="Signed raw variance" value={signedLitresOf(required)} />
            <Figure label="Stock adjustment if accepted" value={signedLitresOf(required)} />
          </dl>
          <p className="text-sm" data-check-in-sentence="">{adjustmentSentence(preview.checkIn)}</p>
          {required !== 0 ? (
            <label className="flex items-start gap-2 text-sm">
              <input type="checkbox" checked={ticked} disabled={frozen}
                onChange={(e) => setTickedFingerprint(e.target.checked ? preview.fingerprint : null)} />
              {ACCEPT_TICK}
            </label>
          ) : null}
        </div>
      ) : null}

      <div className="flex flex-wrap gap-2">
        <button type="button" className="btn-primary" disabled={!canAccept} onClick={accept}>
          {replacing ? 'Reconfirm and replace adjustment' : 'Accept closing dip'}
        </button>
      </div>
      {message ? (
        <p role={message.kind === 'error' ? 'alert' : 'status'} className={`text-sm ${message.kind === 'error' ? 'text-red-700' : ''}`} data-check-in-message="">
          {message.text}
        </p>
      ) : null}

      {acceptedRecon ? (
        <div className="space-y-2 border-t border-solid border-line pt-3" data-check-in-accepted="">
          <dl className="grid grid-cols-1 gap-1 text-sm sm:grid-cols-3">
            <Figure label="Current accepted status" value={acceptedStatus ?? 'Needs correction'} />
            <Figure label="Posted variance adjustment" value={signedLitresOf(acceptedRecon.postedVarianceAdjustmentMl)} />
            <Figure label="Accepted final ledger close" value={litresOf(acceptedRecon.finalLedgerClosingMl)} />
          </dl>
          {reopenAsked ? (
            <div className="flex flex-wrap items-center gap-2 text-sm" role="group" aria-label="Reopen accepted tank week">
              <span>Reopening reverses the current adjustment and clears the accepted dip.</span>
              <button type="button" className="btn-primary" disabled={frozen} onClick={reopen}>Confirm reopen</button>
              <button type="button" className="btn-secondary" onClick={() => setReopenAsked(false)}>Cancel</button>
            </div>
          ) : (
            <button type="button" className="btn-secondary" disabled={frozen} onClick={() => setReopenAsked(true)}>Reopen accepted tank week</button>
          )}
        </div>
      ) : null}
    </section>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt className="text-muted">{label}</dt>
      <dd className="font-medium tabular-nums" data-figure={label}>{value}</dd>
    </div>
  );
}
