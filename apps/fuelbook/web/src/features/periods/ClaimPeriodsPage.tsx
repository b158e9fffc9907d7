// The claim periods page: the periods of the open company, the selected one that every
// summary uses, the editor, adding periods and starting the next period in one step.
// Every change is one document change; a refusal is an alert and changes nothing.
import { useState } from 'react';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { SelectField } from '../../components/SelectField.tsx';
import type { ClaimPeriod, DieselDocument, PeriodStatus, PeriodType } from '../../lib/model/document.ts';
import { periodFromDate, periodIssues, selectedPeriod } from '../../lib/model/periods.ts';
import { now } from '../../lib/model/units.ts';
import type { Navigate } from '../../lib/pages.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { startNextPeriod } from './nextPeriod.ts';
import { shortDay, shortDayRange, shortMonthRange } from './periodDates.ts';
import {
  addCustomPeriod, deletePeriod, editSelectedPeriod, EDITABLE_STATUSES, generatePeriod, selectPeriod, setPeriodStatus,
  type PeriodChange, type PeriodEdit, type PeriodKind,
} from './periodEdits.ts';
import { PeriodHelpDialog } from './PeriodHelpDialog.tsx';

export interface ClaimPeriodsPageProps {
  onNavigate?: Navigate;
}

/** The local calendar date, "YYYY-MM-DD". */
function localToday(): string {
  const d = new Date();
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

export function ClaimPeriodsPage({ onNavigate }: ClaimPeriodsPageProps) {
  const { doc } = useDocument();
  const selected = selectedPeriod(doc);
  return (
    <div className="space-y-4">
      <HelperPanel>
        <p className="text-sm">
          Create and select the VAT claim period you are preparing. Summaries, eligibility review, VAT201 figures and support-pack exports
          all use the <strong>selected claim period</strong> only. Company details are edited under Company.
        </p>
      </HelperPanel>
      {!selected ? (
        <div className="border border-amber-300 bg-amber-50 p-3 text-amber-900">
          <p className="font-semibold">No period selected</p>
          <p className="text-sm">Create a VAT claim period below. The support pack is prepared per period.</p>
        </div>
      ) : null}
      <PeriodManager onNavigate={onNavigate} />
    </div>
  );
}

function PeriodManager({ onNavigate }: ClaimPeriodsPageProps) {
  const { doc, updateDoc } = useDocument();
  const [helpOpen, setHelpOpen] = useState(false);
  const [nextMessage, setNextMessage] = useState<string | null>(null);
  const selected = selectedPeriod(doc);
  const warnings = periodIssues(doc.periods);

  /** Applies the edit to the latest document as one change, or alerts its refusal. */
  const apply = (edit: (d: DieselDocument) => PeriodEdit): boolean => {
    const preview = edit(doc);
    if (!preview.ok) {
      window.alert(preview.error);
      return false;
    }
    updateDoc((latest) => {
      const result = edit(latest);
      return result.ok ? result.doc : latest;
    });
    return true;
  };

  const startNext = () => {
    const at = now();
    const preview = startNextPeriod(doc, { now: at });
    if (!preview.ok) {
      window.alert(preview.error);
      return;
    }
    let message = preview.message;
    updateDoc((latest) => {
      const result = startNextPeriod(latest, { now: at });
      if (!result.ok) return latest;
      message = result.message;
      return result.doc;
    });
    setNextMessage(message);
  };

  const typeWord = doc.defaultVatPeriodType === 'Bi-monthly' ? 'bi-monthly' : 'monthly';
  return (
    <section className="space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="text-lg font-semibold text-ink">Manage VAT claim periods</h2>
          <p className="text-sm text-muted">
            The Dashboard, eligibility review, VAT201 summary, audit focus and support-pack exports all use the <em>selected</em> period.
            Purchases and usage can still be captured for any date.
          </p>
        </div>
        <button type="button" className="btn-secondary text-xs" onClick={() => setHelpOpen(true)}>How does this work?</button>
      </div>
      <PeriodHelpDialog open={helpOpen} onClose={() => setHelpOpen(false)} />

      {selected ? (
        <div className="space-y-3">
          <p className="text-sm text-ink">
            Done. You are on <strong>{shortMonthRange(selected.startDate, selected.endDate)}</strong> ({shortDayRange(selected.startDate, selected.endDate)}).
            Come back here when the next period starts. For now, keep tracking litres on the farm and we will handle the claim maths.
          </p>
          <div className="border border-line bg-surface p-3">
            <p className="font-semibold text-ink">Start next period</p>
            <p className="text-sm text-muted">
              Creates the next {typeWord} period after {shortMonthRange(selected.startDate, selected.endDate)}, carries the refund rate, and generates weekly sheets for active tanks.
            </p>
            <button type="button" className="btn-primary mt-2" onClick={startNext}>Start next period</button>
          </div>
        </div>
      ) : null}

      {nextMessage ? (
        <div className="flex flex-wrap items-center gap-3 text-sm" role="status">
          <span>{nextMessage}</span>
          {onNavigate ? <button type="button" className="btn-secondary" onClick={() => onNavigate('sheets')}>Weekly sheets / print</button> : null}
        </div>
      ) : null}

      {warnings.length > 0 ? (
        <div className="border border-amber-300 bg-amber-50 p-3 text-amber-900">
          <p className="font-semibold">Period coverage warnings</p>
          <ul className="list-disc pl-5 text-sm">{warnings.map((w) => <li key={w.message}>{w.message}</li>)}</ul>
        </div>
      ) : null}

      <PeriodTable doc={doc} apply={apply} updateDoc={updateDoc} onNavigate={onNavigate} />
      {selected ? <PeriodEditor period={selected} apply={apply} onNavigate={onNavigate} /> : null}
      <AddPeriod apply={apply} defaultType={doc.defaultVatPeriodType === 'Bi-monthly' ? 'Bi-monthly' : 'Monthly'} />
    </section>
  );
}

interface TableProps {
  doc: DieselDocument;
  apply: (edit: (d: DieselDocument) => PeriodEdit) => boolean;
  updateDoc: (change: (d: DieselDocument) => DieselDocument) => void;
  onNavigate?: Navigate;
}

function PeriodTable({ doc, apply, updateDoc, onNavigate }: TableProps) {
  if (doc.periods.length === 0) {
    return <p className="text-sm text-muted" data-guide-target="period-list">No periods yet. Generate a monthly or bi-monthly period, or add custom dates.</p>;
  }
  const remove = (p: ClaimPeriod) => {
    if (p.status !== 'Locked' && !window.confirm(`Delete period ${p.label}?`)) return;
    apply((d) => deletePeriod(d, p.id));
  };
  return (
    <table className="w-full text-sm" data-guide-target="period-list">
      <thead>
        <tr><th className="th">Period</th><th className="th">Type</th><th className="th">Status</th><th className="th">Actions</th></tr>
      </thead>
      <tbody>
        {doc.periods.map((p) => {
          const isSelected = p.id === doc.selectedPeriodId;
          const locked = p.status === 'Locked';
          return (
            <tr key={p.id} className={isSelected ? 'bg-signal/10' : ''} data-period-id={p.id}>
              <td className="td">
                <span className="font-semibold text-ink">{shortMonthRange(p.startDate, p.endDate)}</span>
                {isSelected ? <span className="ml-2 status status-info">selected</span> : null}
                <div className="text-xs text-muted">{p.label} · {p.startDate} → {p.endDate}</div>
              </td>
              <td className="td">{p.periodType}</td>
              <td className="td">
                {locked ? (
                  <div className="space-y-1 text-xs">
                    <span className="status status-muted">Locked</span>
                    <p>{p.lockMetadata?.lockedAt ? `At ${p.lockMetadata.lockedAt} by ${p.lockMetadata.lockedBy || 'unknown reviewer'}.` : 'Lock attribution was not recorded.'}</p>
                    <p>Unlock under Period close / exceptions with initials and a reason.</p>
                  </div>
                ) : (
                  <div className="space-y-1 text-xs">
                    <SelectField id={`period-status-${p.id}`} ariaLabel={`Status for ${p.label}`} className="text-xs" value={p.status}
                      options={EDITABLE_STATUSES} onChange={(v) => updateDoc((d) => setPeriodStatus(d, p.id, v as PeriodStatus))} />
                    <p className="text-muted">Lock after review from Exports.</p>
                    {p.lockMetadata?.unlockReason ? <p className="text-muted">Last unlock: {p.lockMetadata.unlockReason}</p> : null}
                  </div>
                )}
              </td>
              <td className="td">
                <div className="flex flex-wrap gap-2">
                  {!isSelected ? <button type="button" className="btn-secondary" onClick={() => updateDoc((d) => selectPeriod(d, p.id))}>Select</button> : null}
                  {isSelected && locked && onNavigate ? <button type="button" className="btn-secondary" onClick={() => onNavigate('exceptions')}>Review / unlock</button> : null}
                  <button type="button" className="btn-secondary" disabled={locked} title={locked ? 'Unlock with a recorded reason before deleting this period.' : undefined}
                    onClick={() => remove(p)}>Delete</button>
                </div>
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function PeriodEditor({ period, apply, onNavigate }: { period: ClaimPeriod; apply: TableProps['apply']; onNavigate?: Navigate }) {
  const locked = period.status === 'Locked';
  const change = (c: PeriodChange) => apply((d) => editSelectedPeriod(d, c));
  return (
    <section className="space-y-3 border border-line bg-surface p-4">
      <h3 className="font-semibold text-ink">{locked ? 'Locked period details' : 'Edit selected period'}</h3>
      {locked ? (
        <div className="space-y-1 border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
          <p className="font-semibold">Dates, notes, status, and deletion are protected.</p>
          <p>Locked at {period.lockMetadata?.lockedAt || 'an unrecorded time'} by {period.lockMetadata?.lockedBy || 'an unknown reviewer'}.</p>
          <p>To make a correction, use the controlled unlock workflow. It records your initials, timestamp, and required reason before returning the period to In review.</p>
          {onNavigate ? <button type="button" className="btn-secondary" onClick={() => onNavigate('exceptions')}>Go to Period close / exceptions</button> : null}
        </div>
      ) : null}
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor="period-edit-start">Start</label>
          <LiveDateInput id="period-edit-start" className="input" value={period.startDate} disabled={locked} onValueChange={(v) => change({ startDate: v })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="period-edit-end">End</label>
          <LiveDateInput id="period-edit-end" className="input" value={period.endDate} disabled={locked} onValueChange={(v) => change({ endDate: v })} />
        </div>
      </div>
      <div className="space-y-1">
        <label className="label" htmlFor="period-edit-notes">Reviewer notes</label>
        <textarea id="period-edit-notes" className="input" rows={2} value={period.reviewerNotes} disabled={locked}
          onChange={(e) => change({ reviewerNotes: e.target.value })} />
      </div>
    </section>
  );
}

function AddPeriod({ apply, defaultType }: { apply: TableProps['apply']; defaultType: PeriodType }) {
  const [type, setType] = useState<PeriodKind>(defaultType);
  const [start, setStart] = useState('');
  const [end, setEnd] = useState('');
  const custom = type === 'Other';
  const preview = !custom ? periodFromDate(type, start || `${localToday().slice(0, 7)}-01`) : null;
  const submit = () => {
    const ok = custom ? apply((d) => addCustomPeriod(d, start, end)) : apply((d) => generatePeriod(d, type, start, localToday()));
    if (ok) {
      setStart('');
      setEnd('');
    }
  };
  return (
    <section className="space-y-3 border border-line bg-surface p-4" data-guide-target="period-create">
      <h3 className="font-semibold text-ink">Add a period</h3>
      <div className="grid gap-3 md:grid-cols-3">
        <div className="space-y-1">
          <label className="label" htmlFor="period-add-type">Type</label>
          <SelectField id="period-add-type" ariaLabel="Type" value={type} onChange={(v) => setType(v as PeriodKind)}
            options={[{ value: 'Monthly', label: 'Monthly' }, { value: 'Bi-monthly', label: 'Bi-monthly' }, { value: 'Other', label: 'Custom / Other' }]} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="period-add-start">{custom ? 'Start' : 'Start (or generate from)'}</label>
          <LiveDateInput id="period-add-start" className="input" value={start} onValueChange={setStart} />
        </div>
        {custom ? (
          <div className="space-y-1">
            <label className="label" htmlFor="period-add-end">End</label>
            <LiveDateInput id="period-add-end" className="input" value={end} onValueChange={setEnd} />
          </div>
        ) : null}
      </div>
      {preview ? (
        <p className="text-sm text-muted">
          This covers <strong>{shortDay(preview.startDate)} to {shortDay(preview.endDate)}</strong> ({shortMonthRange(preview.startDate, preview.endDate)}).
        </p>
      ) : null}
      <button type="button" className="btn-primary" onClick={submit}>
        {custom ? 'Add custom dates' : `Generate ${type === 'Bi-monthly' ? 'bi-monthly' : 'monthly'} period`}
      </button>
    </section>
  );
}
