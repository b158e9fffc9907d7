// The Activities page: the activity codes with their configured classification and
// issue analytics, one activity's detail, and the operators register. Changes go
// through the register's guards.
import { useEffect, useMemo, useState } from 'react';
import { ActionButton } from '../../components/ActionButton.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import type { Activity } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { ACTIVITY_CLASSIFICATION_OPTIONS, activityClassification } from '../../lib/model/setup.ts';
import { formatLongDate, newId } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import {
  activityHasPostedUsage, activityStatusRefusal, addActivity, addCommonFarmActivities, editActivity, setActivityActive, type ActivityValues,
} from './activityRegister.ts';
import { reviewedRowCount } from './assetRegister.ts';
import { ActivityForm } from './ActivityForm.tsx';
import { OperatorRegister } from './OperatorRegister.tsx';
import type { ActivityRegisterSummary } from './registerAnalytics.ts';
import { reviewedIssues } from './registerGuards.ts';
import {
  BreakdownTable, IssueTrendChart, RegisterEligibilityTiles, ReportingScopeToggle, shortLitres, type Navigate,
} from './RegisterDisplay.tsx';
import { IssueHistoryTable } from './IssueHistoryTable.tsx';
import { FilterField, Notices, openOnKey, type RegisterViewProps } from './registerPage.tsx';
import { useRegisterScope } from './useRegisterScope.ts';

export interface ActivityRegisterScreenProps {
  selectedActivityId: string | null;
  onSelectedActivityIdChange: (id: string | null) => void;
  navigate: Navigate;
}

const classificationLabel = (activity: Activity | null) =>
  activity ? (ACTIVITY_CLASSIFICATION_OPTIONS.find((o) => o.value === activityClassification(activity))?.label ?? activityClassification(activity)) : 'Unknown — not in register';

export function ActivityRegisterScreen({ selectedActivityId, onSelectedActivityIdChange, navigate }: ActivityRegisterScreenProps) {
  const { doc, updateDoc } = useDocument();
  const register = useRegisterScope(doc);
  const [error, setError] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const selected = selectedActivityId ? doc.activities.find((a) => a.id === selectedActivityId) ?? null : null;
  useEffect(() => {
    if (selectedActivityId && !selected) onSelectedActivityIdChange(null);
  }, [selectedActivityId, selected, onSelectedActivityIdChange]);
  const shared = { register, error, setError, message, setMessage, doc, updateDoc, navigate };
  if (selected) {
    const summary = register.analytics.activities.find((g) => g.activity?.id === selected.id)!;
    return <ActivityDetail {...shared} activity={selected} summary={summary} onBack={() => onSelectedActivityIdChange(null)} />;
  }
  return <ActivityList {...shared} onOpen={onSelectedActivityIdChange} />;
}


type Sort = 'Code' | 'Name' | 'Litres' | 'Last use' | 'Issue count';
const CONFIGURED: Record<string, string> = { 'Normally qualifying': 'qualifying', 'Normally non-qualifying': 'non_qualifying', 'Depends / review': 'review' };

function ActivityList({ register, doc, updateDoc, error, setError, message, setMessage, onOpen }: RegisterViewProps & { onOpen: (id: string) => void }) {
  const [adding, setAdding] = useState(false);
  const [search, setSearch] = useState('');
  const [status, setStatus] = useState('All');
  const [configured, setConfigured] = useState('All');
  const [usage, setUsage] = useState('All');
  const [sort, setSort] = useState<Sort>('Code');
  const { analytics, scope, setScope } = register;
  const rows = useMemo(() => {
    const q = search.trim().toLowerCase();
    const kept = analytics.activities.filter((g) => {
      const a = g.activity;
      if (q && (!a || !(a.code.toLowerCase().includes(q) || a.name.toLowerCase().includes(q)))) return false;
      if (a && status !== 'All' && (status === 'Active') !== a.active) return false;
      if (a && configured !== 'All' && activityClassification(a) !== CONFIGURED[configured]) return false;
      return usage === 'All' || (usage === 'With use') === g.issueCount > 0;
    });
    const byCode = (a: ActivityRegisterSummary, b: ActivityRegisterSummary) => a.displayCode.localeCompare(b.displayCode, 'en');
    const compare: Record<Sort, (a: ActivityRegisterSummary, b: ActivityRegisterSummary) => number> = {
      Code: byCode,
      Name: (a, b) => a.displayName.localeCompare(b.displayName, 'en') || byCode(a, b),
      Litres: (a, b) => b.totalIssuedMl - a.totalIssuedMl || byCode(a, b),
      'Last use': (a, b) => (b.lastIssueDate ?? '').localeCompare(a.lastIssueDate ?? '') || byCode(a, b),
      'Issue count': (a, b) => b.issueCount - a.issueCount || byCode(a, b),
    };
    return kept.sort(compare[sort]);
  }, [analytics, search, status, configured, usage, sort]);

  const add = (values: ActivityValues): string[] => {
    const id = newId('act');
    const made = addActivity(doc, values, id);
    if (!made.ok) return made.errors;
    updateDoc((latest) => {
      const result = addActivity(latest, values, id);
      return result.ok ? result.doc : latest;
    });
    setAdding(false);
    setError(null);
    setMessage(`Added activity ${made.activity.code}.`);
    onOpen(id);
    return [];
  };

  const reviewedEligible = analytics.activities.reduce((s, g) => s + g.selectedPeriodEligibility.reviewedEligibleMl + g.selectedPeriodEligibility.reviewedMixedEligibleMl, 0);
  const unresolved = analytics.activities.reduce((s, g) => s + g.selectedPeriodEligibility.unresolvedMl, 0);
  return (
    <div className="space-y-4">
      <div>
        <h1 className="text-xl font-semibold text-ink">Activities</h1>
        <p className="text-sm text-muted">Maintain weekly-sheet activity codes, optional operators, and their retained history. Configured activity classification is an input to review, not automatic legal approval.</p>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <span data-guide-target="activity-reporting-scope"><ReportingScopeToggle value={scope} onChange={setScope} disabled={!register.hasPeriod} /></span>
        <div className="flex gap-2">
          {doc.activities.length === 0 ? (
            <ActionButton onClick={() => {
              updateDoc((latest) => (latest.activities.length === 0 ? { ...latest, activities: addCommonFarmActivities(latest.activities) } : latest));
              setError(null);
              setMessage('Added common farming activities. Review the configured classifications with your accountant.');
            }}>Add common farming activities</ActionButton>
          ) : null}
          <ActionButton onClick={() => {
            setAdding(true);
            setError(null);
            setMessage(null);
          }}>Add activity</ActionButton>
        </div>
      </div>
      <PeriodScopeNotice period={selectedPeriod(doc)} scope={scope === 'all_history' ? 'all' : 'period'} />
      <Notices error={error} message={message} />
      {adding ? (
        <ActivityForm initial={{ code: '', name: '', defaultEligibility: 'review' }} codeImmutable={false} submitLabel="Save activity" onCancel={() => setAdding(false)} onSubmit={add} />
      ) : null}
      <OperatorRegister />
      <StatTileGrid>
        <StatTile label="Active activities" value={doc.activities.filter((a) => a.active).length} />
        <StatTile label="Inactive activities" value={doc.activities.filter((a) => !a.active).length} />
        <StatTile label="Issues / fills in scope" value={analytics.totals.issueCount} />
        <StatTile label="Litres in scope" value={shortLitres(analytics.totals.issuedMl)} />
        <StatTile label="Configured qualifying activities" value={doc.activities.filter((a) => activityClassification(a) === 'qualifying').length} />
        <StatTile label="Selected-period classified eligible" value={shortLitres(reviewedEligible)} />
        <StatTile label="Selected-period unresolved / stale" value={shortLitres(unresolved)} valueClassName={unresolved > 0 ? 'text-amber-700' : undefined} />
      </StatTileGrid>
      <section className="space-y-3" data-guide-target="activity-register">
        <div className="grid gap-3 md:grid-cols-3 lg:grid-cols-5">
          <div className="space-y-1">
            <label className="label" htmlFor="activity-filter-search">Search code or name</label>
            <input id="activity-filter-search" className="input" value={search} onChange={(e) => setSearch(e.target.value)} />
          </div>
          <FilterField prefix="activity-filter" label="Status" value={status} onChange={setStatus} options={['All', 'Active', 'Inactive']} />
          <FilterField prefix="activity-filter" label="Configured" value={configured} onChange={setConfigured} options={['All', 'Normally qualifying', 'Normally non-qualifying', 'Depends / review']} />
          <FilterField prefix="activity-filter" label="Usage" value={usage} onChange={setUsage} options={['All', 'With use', 'Without use']} />
          <FilterField prefix="activity-filter" label="Sort" value={sort} onChange={(v) => setSort(v as Sort)} options={['Code', 'Name', 'Litres', 'Last use', 'Issue count']} />
        </div>
        {rows.length === 0 ? (
          <p className="text-sm text-muted">{doc.activities.length === 0 ? 'No activities yet. Add common farming activities or create the first code.' : 'No activities match these filters.'}</p>
        ) : (
          <table className="w-full text-sm">
            <thead>
              <tr>{['Code', 'Name', 'Configured classification', 'Status', 'Issues', 'Litres in scope', 'Assets', 'Last use', 'Selected-period review'].map((h) => <th key={h} className="th">{h}</th>)}</tr>
            </thead>
            <tbody data-guide-target="activity-treatment-overview">
              {rows.map((g) => {
                const a = g.activity;
                const open = () => {
                  if (a) onOpen(a.id);
                };
                return (
                  <tr key={g.key} tabIndex={a ? 0 : undefined} className={a ? 'cursor-pointer hover:bg-hover' : 'text-muted'} data-activity-key={g.key}
                    onClick={open} onKeyDown={a ? openOnKey(open) : undefined}>
                    <td className="td font-semibold">{g.displayCode}</td>
                    <td className="td">{g.displayName}</td>
                    <td className="td" data-guide-target="activity-treatment" data-guide-record-id={a?.id}>{classificationLabel(a)}</td>
                    <td className="td">{a ? (a.active ? 'Active' : 'Inactive') : 'Unresolved'}</td>
                    <td className="td">{g.issueCount}</td>
                    <td className="td">{shortLitres(g.totalIssuedMl)}</td>
                    <td className="td">{g.assetBreakdown.length}</td>
                    <td className="td">{g.lastIssueDate ?? 'No use'}</td>
                    <td className="td">
                      {g.selectedPeriodEligibility.unresolvedMl > 0
                        ? <span className="status status-risk">{shortLitres(g.selectedPeriodEligibility.unresolvedMl)} needs attention</span>
                        : <span className="status status-ok">No stale/unresolved litres</span>}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

function ActivityDetail({ register, doc, updateDoc, error, setError, message, setMessage, navigate, activity, summary, onBack }: RegisterViewProps & {
  activity: Activity; summary: ActivityRegisterSummary; onBack: () => void;
}) {
  const [editing, setEditing] = useState(false);
  const { scope, setScope } = register;
  const frozen = activityHasPostedUsage(doc, activity.id);
  const reviewed = reviewedRowCount(summary.issueHistory);

  const save = (values: ActivityValues): string[] => {
    const edited = editActivity(doc, activity.id, values);
    if (!edited.ok) return edited.errors;
    const changed = activityClassification(activity) !== values.defaultEligibility;
    if (changed && !window.confirm(
      `Changing the configured classification can make ${reviewedIssues(reviewed)}, eligibility sign-off and VAT201 review stale. Existing review history will be preserved. Continue?`)) {
      return [];
    }
    updateDoc((latest) => {
      const result = editActivity(latest, activity.id, values);
      return result.ok ? result.doc : latest;
    });
    setEditing(false);
    setError(null);
    setMessage(changed ? 'Activity updated. Existing fingerprints now determine which reviews and sign-offs are stale.' : 'Activity details updated.');
    return [];
  };

  const toggleActive = () => {
    setError(null);
    const active = !activity.active;
    const refusal = activityStatusRefusal(doc, activity, active);
    if (refusal) {
      setError(refusal);
      return;
    }
    if (reviewed > 0 && !window.confirm(
      `Changing active status can make ${reviewedIssues(reviewed)}, eligibility sign-off and VAT201 review stale. Existing history will be preserved. Continue?`)) {
      return;
    }
    updateDoc((latest) => setActivityActive(latest, activity.id, active));
    setMessage(`${activity.code} ${active ? 'reactivated' : 'deactivated'}. Posted history was preserved.`);
  };

  const date = (d: string | null) => (d ? formatLongDate(d) : 'None');
  return (
    <div className="space-y-4">
      <button type="button" className="text-sm text-signal-deep underline" onClick={() => {
        setEditing(false);
        onBack();
      }}>← Back to activities</button>
      <div data-guide-target="activity-history-scope"><PeriodScopeNotice period={selectedPeriod(doc)} scope={scope === 'all_history' ? 'all' : 'period'} /></div>
      <div data-guide-target="activity-register">
        <p className="text-sm text-muted">{activity.code}</p>
        <h1 className="text-xl font-semibold text-ink">{activity.name}</h1>
        <p className="text-sm text-muted" data-guide-target="activity-treatment">{classificationLabel(activity)} · {activity.active ? 'Active' : 'Inactive'}</p>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        <span data-guide-target="activity-reporting-scope"><ReportingScopeToggle value={scope} onChange={setScope} disabled={!register.hasPeriod} /></span>
        <button type="button" className="btn-secondary" onClick={() => setEditing((e) => !e)}>Edit activity</button>
        <button type="button" className="btn-secondary" onClick={toggleActive}>{activity.active ? 'Deactivate' : 'Reactivate'}</button>
      </div>
      <Notices error={error} message={message} />
      {editing ? (
        <ActivityForm initial={{ code: activity.code, name: activity.name, defaultEligibility: activityClassification(activity) }} codeImmutable={frozen}
          submitLabel="Save activity" onCancel={() => setEditing(false)} onSubmit={save} />
      ) : null}
      <section>
        <h2 className="font-semibold text-ink">Profile</h2>
        <dl className="grid grid-cols-2 gap-1 text-sm md:grid-cols-4">
          <dt className="text-muted">Code</dt><dd>{activity.code}</dd>
          <dt className="text-muted">Configured classification</dt><dd>{classificationLabel(activity)}</dd>
          <dt className="text-muted">Status</dt><dd>{activity.active ? 'Active' : 'Inactive'}</dd>
          <dt className="text-muted">Historical code rule</dt><dd>{frozen ? 'Immutable — posted usage exists' : 'Editable — unused'}</dd>
        </dl>
        <p className="text-sm text-muted">The accountant remains responsible for the final legal classification of each reviewed issue.</p>
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">Volume summary</h2>
        <StatTileGrid>
          <StatTile label="Issues / fills" value={summary.issueCount} />
          <StatTile label="Total issued" value={shortLitres(summary.totalIssuedMl)} />
          <StatTile label="First use" value={date(summary.firstIssueDate)} />
          <StatTile label="Last use" value={date(summary.lastIssueDate)} />
          <StatTile label="Assets used" value={summary.assetBreakdown.length} />
          <StatTile label="Locations" value={summary.locationBreakdown.length} />
        </StatTileGrid>
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">Selected-period eligibility</h2>
        <p className="text-sm text-muted">Shared reviewed allocations only; the register toggle does not automatically approve litres.</p>
        <RegisterEligibilityTiles totals={summary.selectedPeriodEligibility} staleLabel="Stale" />
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">{scope === 'selected_period' ? 'Weekly' : 'Monthly'} litres trend</h2>
        <IssueTrendChart title={`${activity.code} issued litres trend`} buckets={summary.trend} />
      </section>
      <div className="grid gap-4 lg:grid-cols-3">
        <BreakdownTable title="Asset breakdown" rows={summary.assetBreakdown} openLabel="Open asset" onOpen={(id) => navigate('assets', { assetId: id })} />
        <BreakdownTable title="Location breakdown" rows={summary.locationBreakdown} />
        <BreakdownTable title="Operator breakdown" rows={summary.operatorBreakdown} />
      </div>
      <section className="space-y-2" data-guide-target="activity-history">
        <h2 className="font-semibold text-ink">Issue history</h2>
        <IssueHistoryTable rows={summary.issueHistory} navigate={navigate} showAssetLink />
      </section>
    </div>
  );
}
