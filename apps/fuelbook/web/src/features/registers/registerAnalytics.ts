// What was issued to each machine and under each activity code: the effective tank
// issues and direct fills joined to the registers, the weekly sheets, the purchases and
// the selected period's review lines, summed per machine and per activity. Read-only.
import { calculateClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { EligibilityReviewLine } from '../../lib/claim/signoff.ts';
import type {
  Activity, CaptureRow, ClaimPeriod, DieselDocument, LedgerAccount, LitreMovement, Machine, Purchase, Tank, WeeklySheet,
} from '../../lib/model/document.ts';
import { isoWeekOf } from '../../lib/model/isoWeeks.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';

export type ReportingScope = 'selected_period' | 'all_history';

export interface RegisterIssueRow {
  movementId: string;
  movement: LitreMovement;
  date: string;
  litresMl: number;
  sourceKind: 'controlled_tank' | 'direct_garage';
  sourceLabel: string;
  assetId: string | null;
  assetCode: string;
  assetName: string;
  activityId: string | null;
  activityCode: string;
  activityName: string;
  locationCode: string;
  locationLabel: string;
  operatorCode: string;
  operatorLabel: string;
  meterReading: number | null;
  sheetId: string | null;
  sheetReference: string;
  sheetRowId: string | null;
  purchaseId: string | null;
  purchaseReference: string;
  systemBucket: string;
  systemReasons: string[];
  reviewStatus: string;
  reviewDecision: string;
  eligibleMl: number;
  nonEligibleMl: number;
  unresolvedMl: number;
}

export interface RegisterEligibilityTotals {
  provisionalSystemEligibleMl: number;
  automaticallyEligibleMl: number;
  automaticallyNonEligibleMl: number;
  reviewedEligibleMl: number;
  reviewedNonEligibleMl: number;
  reviewedMixedEligibleMl: number;
  reviewedMixedNonEligibleMl: number;
  unresolvedMl: number;
  staleMl: number;
  unreviewedMl: number;
  pendingMl: number;
}

export interface BreakdownRow {
  id: string | null;
  code: string;
  label: string;
  issueCount: number;
  litresMl: number;
}

export interface MeterPoint {
  movementId: string;
  date: string;
  meterReading: number;
  litresMl: number;
  sourceLabel: string;
  reference: string;
}

export interface TrendBucket {
  key: string;
  label: string;
  litresMl: number;
  issueCount: number;
}

interface GroupSummary {
  issueCount: number;
  totalIssuedMl: number;
  firstIssueDate: string | null;
  lastIssueDate: string | null;
  selectedPeriodEligibility: RegisterEligibilityTotals;
  locationBreakdown: BreakdownRow[];
  operatorBreakdown: BreakdownRow[];
  issueHistory: RegisterIssueRow[];
  trend: TrendBucket[];
}

export interface AssetRegisterSummary extends GroupSummary {
  asset: Machine;
  controlledTankIssueMl: number;
  directGarageFillMl: number;
  averageIssueMl: number;
  activityBreakdown: BreakdownRow[];
  meterPoints: MeterPoint[];
}

export interface ActivityRegisterSummary extends GroupSummary {
  activity: Activity | null;
  key: string;
  displayCode: string;
  displayName: string;
  assetBreakdown: BreakdownRow[];
}

export interface RegisterAnalytics {
  scope: ReportingScope;
  selectedPeriod: ClaimPeriod | null;
  issueRows: RegisterIssueRow[];
  assets: AssetRegisterSummary[];
  activities: ActivityRegisterSummary[];
  totals: { issueCount: number; issuedMl: number; controlledTankMl: number; directGarageMl: number };
}

const order = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
const key = (text: unknown) => (typeof text === 'string' ? text.trim().toUpperCase() : '');

/** Posted, never voided tank issues and direct fills, by date, entry time and id. */
export function effectiveIssueMovements(movements: readonly LitreMovement[]): LitreMovement[] {
  return movements
    .filter((m) => m.status === 'posted' && !m.voidedByMovementId && (m.type === 'tank_issue' || m.type === 'garage_fill'))
    .sort((a, b) => order(a.date, b.date) || order(a.createdAt ?? '', b.createdAt ?? '') || order(a.id, b.id));
}

export function emptyEligibilityTotals(): RegisterEligibilityTotals {
  return {
    provisionalSystemEligibleMl: 0, automaticallyEligibleMl: 0, automaticallyNonEligibleMl: 0, reviewedEligibleMl: 0,
    reviewedNonEligibleMl: 0, reviewedMixedEligibleMl: 0, reviewedMixedNonEligibleMl: 0, unresolvedMl: 0, staleMl: 0,
    unreviewedMl: 0, pendingMl: 0,
  };
}

function eligibilityOf(rows: readonly RegisterIssueRow[], lines: ReadonlyMap<string, EligibilityReviewLine>): RegisterEligibilityTotals {
  const totals = emptyEligibilityTotals();
  for (const row of rows) {
    const line = lines.get(row.movementId);
    if (!line) continue;
    const ml = line.movement.litresMl;
    if (line.systemResult.bucket === 'fully_eligible') totals.provisionalSystemEligibleMl += ml;
    if (line.status === 'stale') totals.staleMl += ml;
    else if (line.status === 'unreviewed') totals.unreviewedMl += ml;
    else if (line.status === 'current_pending') totals.pendingMl += ml;
    totals.unresolvedMl += line.unresolvedMl;
    if (line.status === 'automatic_eligible') totals.automaticallyEligibleMl += line.eligibleMl;
    else if (line.status === 'automatic_non_eligible') totals.automaticallyNonEligibleMl += line.nonEligibleMl;
    else if (line.status === 'current_final') {
      if (line.currentReview?.decision === 'mixed_apportionment') {
        totals.reviewedMixedEligibleMl += line.eligibleMl;
        totals.reviewedMixedNonEligibleMl += line.nonEligibleMl;
      } else {
        totals.reviewedEligibleMl += line.eligibleMl;
        totals.reviewedNonEligibleMl += line.nonEligibleMl;
      }
    }
  }
  return totals;
}

type Part = 'activity' | 'asset' | 'location' | 'operator';

function partOf(row: RegisterIssueRow, part: Part): { id: string | null; code: string; label: string } {
  if (part === 'activity') return { id: row.activityId, code: row.activityCode, label: row.activityName };
  if (part === 'asset') return { id: row.assetId, code: row.assetCode, label: row.assetName };
  if (part === 'location') return { id: null, code: row.locationCode, label: row.locationLabel };
  return { id: null, code: row.operatorCode, label: row.operatorLabel };
}

/** Rows grouped by register id, else by code and label; the largest first. */
function breakdown(rows: readonly RegisterIssueRow[], part: Part): BreakdownRow[] {
  const groups = new Map<string, BreakdownRow>();
  for (const row of rows) {
    const { id, code, label } = partOf(row, part);
    const k = id ? `id\u0000${id}` : `code\u0000${code}\u0000${label}`;
    let group = groups.get(k);
    if (!group) {
      group = { id, code, label, issueCount: 0, litresMl: 0 };
      groups.set(k, group);
    }
    group.issueCount += 1;
    group.litresMl += row.litresMl;
  }
  return [...groups.values()].sort((a, b) => b.litresMl - a.litresMl || order(a.code, b.code) || order(a.label, b.label));
}

function trendOf(rows: readonly RegisterIssueRow[], scope: ReportingScope): TrendBucket[] {
  const buckets = new Map<string, TrendBucket>();
  for (const row of rows) {
    const k = scope === 'selected_period' ? isoWeekOf(row.date) : row.date.slice(0, 7);
    const bucket = buckets.get(k) ?? { key: k, label: k, litresMl: 0, issueCount: 0 };
    bucket.litresMl += row.litresMl;
    bucket.issueCount += 1;
    buckets.set(k, bucket);
  }
  return [...buckets.values()].sort((a, b) => order(a.key, b.key));
}

function groupSummary(rows: RegisterIssueRow[], scope: ReportingScope, lines: ReadonlyMap<string, EligibilityReviewLine>): GroupSummary {
  return {
    issueCount: rows.length,
    totalIssuedMl: rows.reduce((sum, r) => sum + r.litresMl, 0),
    firstIssueDate: rows[0]?.date ?? null,
    lastIssueDate: rows.at(-1)?.date ?? null,
    selectedPeriodEligibility: eligibilityOf(rows, lines),
    locationBreakdown: breakdown(rows, 'location'),
    operatorBreakdown: breakdown(rows, 'operator'),
    issueHistory: rows,
    trend: trendOf(rows, scope),
  };
}

/** The registers and records of one document, indexed for the row joins. */
interface Lookups {
  accounts: Map<string, LedgerAccount>;
  assetsById: Map<string, Machine>;
  assetsByAccount: Map<string, Machine>;
  activitiesById: Map<string, Activity>;
  activitiesByCode: Map<string, Activity>;
  rowsById: Map<string, CaptureRow[]>;
  sheets: Map<string, WeeklySheet>;
  purchases: Map<string, Purchase>;
  tanksByAccount: Map<string, Tank>;
  locations: Map<string, { name: string }>;
  operators: Map<string, { name: string }>;
}

function firstBy<T>(list: readonly T[], keyOf: (item: T) => string): Map<string, T> {
  const map = new Map<string, T>();
  for (const item of list) {
    const k = keyOf(item);
    if (k && !map.has(k)) map.set(k, item);
  }
  return map;
}

function lookupsOf(doc: DieselDocument): Lookups {
  const rowsById = new Map<string, CaptureRow[]>();
  for (const row of doc.captureRows ?? []) {
    const same = rowsById.get(row.id);
    if (same) same.push(row);
    else rowsById.set(row.id, [row]);
  }
  const sheets = firstBy(doc.sheets ?? [], (s) => s.id);
  for (const sheet of doc.sheets ?? []) {
    const printed = sheet.identity?.sheetId;
    if (printed && !sheets.has(printed)) sheets.set(printed, sheet);
  }
  return {
    accounts: firstBy(doc.accounts ?? [], (a) => a.id),
    assetsById: firstBy(doc.assets ?? [], (a) => a.id),
    assetsByAccount: firstBy(doc.assets ?? [], (a) => a.accountId),
    activitiesById: firstBy(doc.activities ?? [], (a) => a.id),
    activitiesByCode: firstBy(doc.activities ?? [], (a) => key(a.code)),
    rowsById,
    sheets,
    purchases: firstBy(doc.purchases ?? [], (p) => p.id),
    tanksByAccount: firstBy(doc.tanks ?? [], (t) => t.accountId),
    locations: firstBy(doc.locations ?? [], (l) => key(l.code)),
    operators: firstBy(doc.operators ?? [], (o) => key(o.code)),
  };
}

function issueRow(m: LitreMovement, look: Lookups, line: EligibilityReviewLine | undefined): RegisterIssueRow {
  const destination = look.accounts.get(m.destinationAccountId);
  const asset = (destination?.kind === 'asset' && destination.entityId ? look.assetsById.get(destination.entityId) : undefined)
    ?? look.assetsByAccount.get(m.destinationAccountId);
  const activity = (m.activityId ? look.activitiesById.get(m.activityId) : undefined) ?? look.activitiesByCode.get(key(m.activityCode));
  const candidates = m.sheetRowId ? (look.rowsById.get(m.sheetRowId) ?? []) : [];
  const captureRow = candidates.find((r) => r.sheetId === m.sheetId) ?? candidates[0];
  const sheet = m.sheetId ? look.sheets.get(m.sheetId) : undefined;
  const purchase = m.purchaseId ? look.purchases.get(m.purchaseId) : undefined;
  const source = look.accounts.get(m.sourceAccountId);
  const tank = source?.kind === 'tank' ? look.tanksByAccount.get(source.id) : undefined;
  const direct = m.type === 'garage_fill';

  const sourceLabel = direct
    ? (purchase ? `Direct purchase ${purchase.invoiceNumber}` : source?.label || 'Direct garage fill')
    : (tank ? `${tank.code} — ${tank.name}` : source?.label || 'Unknown tank');
  const capturedActivity = typeof m.activityCode === 'string' ? m.activityCode.trim().toUpperCase() : null;
  const locationCaptured = key(captureRow?.locationCode);
  const location = look.locations.get(locationCaptured);
  const operatorCaptured = key(captureRow ? captureRow.operatorCode : m.operatorCode);
  const operator = look.operators.get(operatorCaptured);
  const reading = direct ? m.meterReading : captureRow?.meterReading;
  const meterReading = typeof reading === 'number' && Number.isFinite(reading) && reading >= 0 ? reading : null;
  const decision = line?.currentReview?.decision ?? line?.latestReview?.decision ?? '';

  return {
    movementId: m.id,
    movement: m,
    date: m.date,
    litresMl: m.litresMl,
    sourceKind: direct ? 'direct_garage' : 'controlled_tank',
    sourceLabel,
    assetId: asset?.id ?? null,
    assetCode: asset?.code ?? 'UNKNOWN',
    assetName: asset?.name ?? 'Unknown asset',
    activityId: activity?.id ?? null,
    activityCode: activity?.code ?? (capturedActivity ?? 'UNKNOWN'),
    activityName: activity?.name ?? 'Unknown activity',
    locationCode: location ? locationCaptured : locationCaptured || 'UNKNOWN',
    locationLabel: location?.name ?? 'Unknown / not captured',
    operatorCode: operator ? operatorCaptured : operatorCaptured || 'UNKNOWN',
    operatorLabel: operator?.name ?? 'Unknown / not captured',
    meterReading,
    sheetId: m.sheetId ?? null,
    sheetReference: sheet?.identity?.sheetId || m.sheetId || 'Direct fill',
    sheetRowId: m.sheetRowId ?? null,
    purchaseId: m.purchaseId ?? null,
    purchaseReference: purchase ? `${purchase.supplier} · ${purchase.invoiceNumber}` : (m.purchaseId ?? ''),
    systemBucket: line ? String(line.systemResult.bucket) : 'outside_period',
    systemReasons: line ? line.systemResult.failedTests.slice() : [],
    reviewStatus: line?.status ?? 'outside_selected_period',
    reviewDecision: String(decision),
    eligibleMl: line?.eligibleMl ?? 0,
    nonEligibleMl: line?.nonEligibleMl ?? 0,
    unresolvedMl: line?.unresolvedMl ?? 0,
  };
}

export interface AnalyticsOptions {
  /** ISO 8601 time the period's review is computed at. */
  now?: string;
}

export function buildRegisterAnalytics(doc: DieselDocument, scope: ReportingScope = 'selected_period', options: AnalyticsOptions = {}): RegisterAnalytics {
  const period = selectedPeriod(doc);
  const lines = new Map<string, EligibilityReviewLine>();
  if (period) {
    const summary = calculateClaimSummary(doc, {
      periodStart: period.startDate, periodEnd: period.endDate, periodId: period.id, periodLabel: period.label, now: options.now,
    });
    for (const line of summary.eligibilityReview.lines) lines.set(line.movement.id, line);
  }
  const look = lookupsOf(doc);
  const inScope = (m: LitreMovement) =>
    scope === 'all_history' || (period !== null && Boolean(period.startDate) && Boolean(period.endDate) && m.date >= period.startDate && m.date <= period.endDate);
  const issueRows = effectiveIssueMovements(doc.movements)
    .filter((m) => look.accounts.get(m.destinationAccountId)?.kind === 'asset' && inScope(m))
    .map((m) => issueRow(m, look, lines.get(m.id)));

  const rowsByAsset = new Map<string, RegisterIssueRow[]>();
  for (const row of issueRows) {
    if (!row.assetId) continue;
    const rows = rowsByAsset.get(row.assetId);
    if (rows) rows.push(row);
    else rowsByAsset.set(row.assetId, [row]);
  }
  const assets = (doc.assets ?? []).slice().sort((a, b) => order(a.code, b.code)).map((asset): AssetRegisterSummary => {
    const rows = rowsByAsset.get(asset.id) ?? [];
    const total = rows.reduce((sum, r) => sum + r.litresMl, 0);
    return {
      asset,
      ...groupSummary(rows, scope, lines),
      controlledTankIssueMl: rows.filter((r) => r.sourceKind === 'controlled_tank').reduce((s, r) => s + r.litresMl, 0),
      directGarageFillMl: rows.filter((r) => r.sourceKind === 'direct_garage').reduce((s, r) => s + r.litresMl, 0),
      averageIssueMl: rows.length > 0 ? Math.round(total / rows.length) : 0,
      activityBreakdown: breakdown(rows, 'activity'),
      meterPoints: rows
        .filter((r) => r.meterReading !== null)
        .map((r) => ({
          movementId: r.movementId, date: r.date, meterReading: r.meterReading as number, litresMl: r.litresMl, sourceLabel: r.sourceLabel,
          reference: r.sheetReference !== 'Direct fill' ? r.sheetReference : r.purchaseReference || r.sheetReference,
        }))
        .sort((a, b) => order(a.date, b.date) || order(a.movementId, b.movementId)),
    };
  });

  const groups = new Map<string, { activity: Activity | null; rows: RegisterIssueRow[] }>();
  for (const activity of doc.activities ?? []) groups.set(activity.id, { activity, rows: [] });
  for (const row of issueRows) {
    const captured = key(row.movement.activityCode);
    const k = row.activityId ?? (captured ? `unknown-code:${captured}` : 'unknown');
    const group = groups.get(k) ?? { activity: null, rows: [] };
    group.rows.push(row);
    groups.set(k, group);
  }
  const activities = [...groups.entries()]
    .map(([k, group]): ActivityRegisterSummary => ({
      activity: group.activity,
      key: k,
      displayCode: group.activity?.code || group.rows[0]?.activityCode || 'UNKNOWN',
      displayName: group.activity?.name || group.rows[0]?.activityName || 'Unknown activity',
      ...groupSummary(group.rows, scope, lines),
      assetBreakdown: breakdown(group.rows, 'asset'),
    }))
    .sort((a, b) => order(a.displayCode, b.displayCode) || order(a.key, b.key));

  const sum = (rows: RegisterIssueRow[]) => rows.reduce((s, r) => s + r.litresMl, 0);
  return {
    scope,
    selectedPeriod: period,
    issueRows,
    assets,
    activities,
    totals: {
      issueCount: issueRows.length,
      issuedMl: sum(issueRows),
      controlledTankMl: sum(issueRows.filter((r) => r.sourceKind === 'controlled_tank')),
      directGarageMl: sum(issueRows.filter((r) => r.sourceKind === 'direct_garage')),
    },
  };
}
