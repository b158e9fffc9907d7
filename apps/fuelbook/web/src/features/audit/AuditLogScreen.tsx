// The audit log: control issues the claim engine derives for the selected period, with
// the reviewer's note and status (open, resolved, accepted risk) kept as overrides, and
// the period's trail of eligibility item decisions.
import { useMemo, useState } from 'react';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { ExceptionStatusBadge, SeverityBadge } from '../../components/StatusBadges.tsx';
import { buildAuditIssues, sortAuditIssuesBySeverity, type AuditIssue } from '../../lib/claim/auditIssues.ts';
import { calculateClaimSummary } from '../../lib/claim/claimSummary.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { formatLitresPrecise, mlToLitres, now } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { saveAuditOverride, shownNote, type OverrideStatus } from './auditOverrides.ts';
import { reviewActivity, type ReviewEventLabel } from './reviewActivity.ts';

const FILTERS: { value: string; label: string; test: (i: AuditIssue) => boolean }[] = [
  { value: 'All', label: 'All', test: () => true },
  { value: 'Critical', label: 'Critical', test: (i) => i.severity === 'Critical' },
  { value: 'High', label: 'High', test: (i) => i.severity === 'High' },
  { value: 'Warning', label: 'Warning', test: (i) => i.severity === 'Warning' },
  { value: 'Open', label: 'Open', test: (i) => i.status === 'Open' },
  { value: 'Resolved', label: 'Resolved', test: (i) => i.status === 'Resolved' },
  { value: 'AcceptedRisk', label: 'Accepted risk', test: (i) => i.status === 'AcceptedRisk' },
];

const LABEL_CLASS: Record<ReviewEventLabel, string> = { Current: 'status status-ok', Stale: 'status status-risk', Superseded: 'status status-warn' };
const dateTime = new Intl.DateTimeFormat('en-ZA', { dateStyle: 'short', timeStyle: 'short' });
const litres = (ml: number) => formatLitresPrecise(mlToLitres(ml));

export function AuditLogScreen() {
  const { doc, updateDoc } = useDocument();
  const [filter, setFilter] = useState('All');
  const [drafts, setDrafts] = useState<Record<string, string>>({});
  const [error, setError] = useState<string | null>(null);
  const period = selectedPeriod(doc);

  const { issues, activity } = useMemo(() => {
    const at = now();
    const options = period
      ? { periodStart: period.startDate, periodEnd: period.endDate, periodLabel: period.label, periodId: period.id, now: at }
      : { now: at };
    const summary = calculateClaimSummary(doc, options);
    return {
      issues: sortAuditIssuesBySeverity(buildAuditIssues(doc, { ...options, overrides: doc.auditOverrides, summary })),
      activity: period ? reviewActivity(doc, period.id, summary) : [],
    };
  }, [doc, period]);

  const save = (issueId: string, status: OverrideStatus, note: string) => {
    const at = now();
    const preview = saveAuditOverride(doc, issueId, status, note, at);
    if (!preview.ok) {
      setError(preview.error);
      return;
    }
    setError(null);
    updateDoc((latest) => {
      const result = saveAuditOverride(latest, issueId, status, note, at);
      return result.ok ? result.doc : latest;
    });
  };

  const press = (issue: AuditIssue, status: OverrideStatus) => {
    const note = shownNote(doc, drafts, issue.id).trim();
    if (status === 'AcceptedRisk' && !note) {
      setError(`Add a reviewer note before accepting the risk for "${issue.title}".`);
      return;
    }
    save(issue.id, status, note);
  };

  const shown = issues.filter(FILTERS.find((f) => f.value === filter)!.test);
  return (
    <div className="space-y-4">
      <HelperPanel>
        <p className="text-sm">
          This screen shows missing information, unexplained litres and possible control weaknesses. Auditors can use this to show where diesel controls are strong or weak.
          Issues are generated from the records themselves. They cannot be deleted, only resolved by fixing the data or explicitly accepted as a risk (which stays on record).
          Tank variance and period-scoped checks use the selected claim period.
        </p>
      </HelperPanel>
      <PeriodScopeNotice period={period} />
      {!period ? <p className="text-sm text-amber-800">No claim period selected. Create one via Manage periods so audits can filter purchases and usage into the right VAT window.</p> : null}
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      <div role="tablist" aria-label="Filter issues" className="flex flex-wrap gap-2">
        {FILTERS.map((f) => (
          <button key={f.value} type="button" role="tab" aria-selected={filter === f.value}
            className={filter === f.value ? 'btn-primary' : 'btn-secondary'} onClick={() => setFilter(f.value)}>
            {f.label} ({issues.filter(f.test).length})
          </button>
        ))}
      </div>
      <ul className="space-y-3" data-guide-target="audit-issues">
        {shown.length === 0 ? (
          <li className="text-sm text-muted">{issues.length === 0 ? 'No audit issues. The captured records look clean.' : 'No issues match this filter.'}</li>
        ) : shown.map((issue, index) => {
          const note = shownNote(doc, drafts, issue.id);
          const noteId = `audit-note-${index}`;
          return (
            <li key={issue.id} className="space-y-2 border border-line bg-surface p-3" data-issue-id={issue.id}>
              <div className="flex flex-wrap items-center gap-2">
                <SeverityBadge severity={issue.severity} />
                <span className="font-semibold text-ink">{issue.title}</span>
                <ExceptionStatusBadge status={issue.status} />
              </div>
              <p className="text-xs text-muted">{issue.category} · {issue.relatedRecordType}</p>
              <p className="text-sm">Why it matters: {issue.explanationPlainEnglish}</p>
              <p className="text-sm">Suggested action: {issue.suggestedAction}</p>
              <div className="space-y-2" data-guide-target={index === 0 ? 'audit-controls' : undefined}>
                <label className="label" htmlFor={noteId}>Reviewer note</label>
                <textarea id={noteId} className="input" rows={2} placeholder="e.g. investigated: once-off spillage, procedure updated" value={note}
                  onChange={(e) => setDrafts((d) => ({ ...d, [issue.id]: e.target.value }))}
                  onBlur={() => save(issue.id, issue.status as OverrideStatus, note)} />
                <div className="flex flex-wrap gap-2">
                  {issue.status !== 'Open' ? <button type="button" className="btn-secondary" onClick={() => press(issue, 'Open')}>Reopen</button> : null}
                  {issue.status !== 'Resolved' ? <button type="button" className="btn-secondary" onClick={() => press(issue, 'Resolved')}>Mark resolved</button> : null}
                  {issue.status !== 'AcceptedRisk' ? (
                    <button type="button" className="btn-secondary" disabled={!note.trim()} onClick={() => press(issue, 'AcceptedRisk')}>Accept risk</button>
                  ) : null}
                </div>
              </div>
            </li>
          );
        })}
      </ul>
      <section className="space-y-2">
        <h2 className="text-lg font-semibold text-ink">Eligibility review activity</h2>
        <p className="text-sm text-muted">
          Append-only item decisions for the selected period. Older events remain visible after a replacement or when current facts make the latest decision stale.
        </p>
        {activity.length === 0 ? (
          <p className="text-sm text-muted">{period ? 'No eligibility review events have been saved for this period.' : 'Select a period to view eligibility review history.'}</p>
        ) : (
          <ul className="space-y-2">
            {activity.map(({ event, label, previous }) => {
              const snapshot = event.assetSnapshot as { code?: string } | null | undefined;
              return (
                <li key={event.id} className="border border-line bg-surface p-3 text-sm" data-review-event={event.id}>
                  <p className="font-semibold text-ink">{snapshot?.code || event.movementId} · {litres(Number(event.movementLitresMl ?? 0))}</p>
                  <p>
                    {previous?.decision ?? 'Unreviewed'} → {event.decision} · {event.reviewerInitials} · {dateTime.format(new Date(event.reviewedAt))}{' '}
                    <span className={LABEL_CLASS[label]}>{label}</span>
                  </p>
                  <p className="text-muted">
                    {litres(event.eligibleMl)} eligible + {litres(event.nonEligibleMl)} non-eligible + {litres(event.unresolvedMl)} unresolved
                  </p>
                  <p className="text-muted">
                    Reason: {event.note || 'Unchanged deterministic confirmation'}{event.source === 'batch' && event.batchId ? ` · Batch ${event.batchId}` : ''}
                  </p>
                </li>
              );
            })}
          </ul>
        )}
      </section>
    </div>
  );
}
