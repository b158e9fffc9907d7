// The attention list (up to five items needing the user, most severe first) and the
// recent activity of the selected period (up to six entries, newest first).
import { formatLitresPrecise } from '../model/units.ts';
import type { AuditIssue } from './auditIssues.ts';
import { compareCodeUnits, compareText } from './canonicalJson.ts';
import { type NextActionFacts, litresText, sheetOfWeek, weekText } from './nextActionFacts.ts';
import { counted } from './readiness.ts';
import { isRecord } from './values.ts';

export type Severity = 'high' | 'review' | 'info';
export type PageOptions = { sheetId?: string; exceptionId?: string; movementId?: string; assetId?: string };

export interface AttentionItem {
  id: string;
  severity: Severity;
  title: string;
  detail: string;
  page: string;
  options?: PageOptions;
}

export interface ActivityItem {
  id: string;
  kind: string;
  timestamp: string;
  title: string;
  detail: string;
  page: string;
  options?: PageOptions;
}

const SEVERITY_RANK: Record<Severity, number> = { high: 0, review: 1, info: 2 };

/** Where an audit issue is fixed: its exception, its movement's review, else the audit page. */
export function auditTarget(issue: AuditIssue): { page: string; options?: PageOptions } {
  if (issue.relatedRecordType === 'ExceptionRecord') return { page: 'exceptions', options: { exceptionId: issue.relatedRecordId } };
  if (issue.relatedRecordType === 'LitreMovement') return { page: 'eligibility', options: { movementId: issue.relatedRecordId } };
  return { page: 'audit' };
}

export function attentionItems(f: NextActionFacts): AttentionItem[] {
  if (!f.period) return [];
  const items: AttentionItem[] = [];
  const listedWeeks = new Set<string>();
  for (const p of f.negativeStock) {
    listedWeeks.add(p.week.id);
    items.push({ id: `negative:${p.week.id}`, severity: 'high', title: `${p.week.isoWeek} has negative expected stock`,
      detail: 'Correct missing inflows or overstated issues before relying on the period.', page: 'exceptions' });
  }
  for (const w of f.unacceptedWeeks) {
    listedWeeks.add(w.id);
    const sheet = sheetOfWeek(f, w);
    items.push({
      id: `dip:${w.id}`, severity: 'high', title: `${w.isoWeek} closing dip is not accepted`,
      detail: typeof w.physicalClosingMl === 'number'
        ? 'A dip was entered, but deliberate acceptance is still required.'
        : 'Capture the physical closing dip, then deliberately accept it.',
      ...(sheet ? { page: 'capture', options: { sheetId: sheet.id } } : { page: 'exceptions' }),
    });
  }
  const s = f.summary;
  if (s.unexplainedShortageLitres > 0) {
    items.push({ id: 'accepted-shortage', severity: 'review', title: `${litresText(s.unexplainedShortageLitres)} unexplained shortage is excluded`,
      detail: 'The shortage remains separate from issue eligibility and cannot become eligible.', page: 'exceptions' });
  }
  if (s.unresolvedIssueLitres > 0) {
    items.push({ id: 'eligibility-unresolved', severity: 'review', title: `${litresText(s.unresolvedIssueLitres)} is unreviewed, stale, or pending`,
      detail: `${litresText(s.unreviewedIssueLitres)} unreviewed · ${litresText(s.staleReviewIssueLitres)} stale. These litres remain excluded.`, page: 'eligibility' });
  }
  if (s.eligibilitySignoffStale) {
    items.push({ id: 'signoff-stale', severity: 'review', title: 'Eligibility sign-off is stale',
      detail: "The signed review no longer matches the selected period's current facts.", page: 'eligibility' });
  }
  const vatStale = f.vat201.status === 'reviewed_stale';
  if (vatStale) {
    items.push({ id: 'vat201-stale', severity: 'high', title: 'VAT201 review is stale',
      detail: 'Review the current period support again before preparing a final workbook.', page: 'vat201' });
  }
  for (const issue of f.vat201.auditIssues) {
    if (!(issue.severity === 'Critical' || issue.severity === 'High') || issue.status === 'AcceptedRisk') continue;
    if (issue.relatedRecordType === 'TankWeek' && listedWeeks.has(issue.relatedRecordId)) continue;
    items.push({ id: `audit:${issue.id}`, severity: 'high', title: issue.title, detail: issue.explanationPlainEnglish, ...auditTarget(issue) });
  }
  if (!f.finalExport && f.exportBlockers.length > 0 && !vatStale) {
    items.push({ id: 'export-blocked', severity: 'review', title: 'Final evidence workbook is blocked', detail: f.exportBlockers[0], page: 'exports' });
  }
  const seen = new Set<string>();
  const unique = items.filter((i) => {
    const key = `${i.title}\u0000${i.page}`;
    if (seen.has(key)) return false;
    seen.add(key);
    return true;
  });
  return unique.sort((a, b) => SEVERITY_RANK[a.severity] - SEVERITY_RANK[b.severity] || compareText(a.title, b.title)).slice(0, 5);
}

const text = (v: unknown) => (typeof v === 'string' ? v : '');

export function recentActivity(f: NextActionFacts): ActivityItem[] {
  const P = f.period;
  if (!P) return [];
  const doc = f.doc;
  const within = (d: string) => d >= P.startDate && d <= P.endDate;
  const items: ActivityItem[] = [];
  for (const s of f.periodSheets) {
    if (s.status !== 'Posted' && s.status !== 'Reviewed' && s.status !== 'Locked') continue;
    items.push({ id: `sheet:${s.id}`, kind: 'sheet_posted', timestamp: text(s.updatedAt), title: 'Weekly sheet posted',
      detail: `${s.identity?.sheetId ?? s.id} · ${weekText(s)}`, page: 'capture', options: { sheetId: s.id } });
  }
  for (const w of doc.tankWeeks) {
    if (!w.acceptedAt || !within(w.weekEnd)) continue;
    const sheet = sheetOfWeek(f, w);
    items.push({
      id: `dip:${w.id}:${w.acceptedAt}`, kind: 'dip_accepted', timestamp: w.acceptedAt, title: 'Closing dip accepted',
      detail: `${w.isoWeek} · ${formatLitresPrecise((w.acceptedClosingMl ?? 0) / 1000)}`,
      ...(sheet ? { page: 'capture', options: { sheetId: sheet.id } } : { page: 'exceptions' }),
    });
  }
  const ofPeriod = (list: unknown[]) => list.filter((e): e is Record<string, unknown> => isRecord(e) && e.periodId === P.id);
  const batches = new Map<string, Record<string, unknown>[]>();
  for (const e of ofPeriod(doc.eligibilityReviewEvents)) {
    const batchId = text(e.batchId);
    if (!batchId) continue;
    const list = batches.get(batchId);
    if (list) list.push(e);
    else batches.set(batchId, [e]);
  }
  for (const [batchId, events] of batches) {
    const latest = events.map((e) => text(e.reviewedAt)).reduce((a, b) => (b > a ? b : a), '');
    items.push({ id: `batch:${batchId}`, kind: 'eligibility_batch', timestamp: latest, title: 'Eligibility batch reviewed',
      detail: `${counted(events.length, 'item')} · ${text(events[events.length - 1].reviewerInitials)}`, page: 'eligibility' });
  }
  for (const e of ofPeriod(doc.eligibilitySignoffEvents)) {
    const ids = Array.isArray(e.issueMovementIds) ? e.issueMovementIds.length : 0;
    items.push({ id: `signoff:${text(e.id)}`, kind: 'eligibility_signoff', timestamp: text(e.signedOffAt), title: 'Eligibility period signed off',
      detail: `${text(e.reviewerInitials)} · ${counted(ids, 'issue')}`, page: 'eligibility' });
  }
  for (const e of ofPeriod(doc.vat201ReviewEvents)) {
    items.push({ id: `vat201:${text(e.id)}`, kind: 'vat201_review', timestamp: text(e.reviewedAt), title: 'VAT201 support reviewed',
      detail: `${text(e.reviewerInitials)} · period-specific review`, page: 'vat201' });
  }
  for (const e of ofPeriod(doc.claimSupportExportEvents)) {
    items.push({ id: `export:${text(e.id)}`, kind: 'workbook_export', timestamp: text(e.exportedAt),
      title: e.mode === 'final' ? 'Final evidence workbook exported' : 'Draft evidence workbook exported', detail: text(e.filename), page: 'exports' });
  }
  for (const o of doc.assetFuelObservations ?? []) {
    if (!isRecord(o) || !within(text(o.observedAt).slice(0, 10))) continue;
    const asset = doc.assets.find((a) => a.id === o.assetId);
    const name = asset?.code || text(o.assetId);
    items.push({
      id: `observation:${text(o.id)}`, kind: 'asset_observation', timestamp: text(o.observedAt), title: 'Asset fuel observation recorded',
      detail: o.kind === 'marked_empty' ? `${name} · marked empty` : `${name} · ${formatLitresPrecise((Number(o.estimatedLitresMl) || 0) / 1000)} estimate`,
      page: 'assets', options: { assetId: text(o.assetId) },
    });
  }
  return items
    .filter((i) => i.timestamp !== '')
    .sort((a, b) => compareCodeUnits(b.timestamp, a.timestamp) || compareCodeUnits(a.id, b.id))
    .slice(0, 6);
}
