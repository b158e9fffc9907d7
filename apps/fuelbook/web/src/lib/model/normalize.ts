// Every loaded, restored or switched-to company document passes through
// normalizeDocument: schema 5, every key filled from a new document's defaults, older
// shapes moved forward, and keys this program does not know kept as they are.
import {
  createEmptyDocument, DOCUMENT_SCHEMA_VERSION,
  type ClaimPeriod, type DieselDocument, type LitreMovement, type PeriodLock, type PeriodType, type TankWeek, type WeeklySheet,
} from './document.ts';
import { periodLabel, syncPeriodSummary } from './periods.ts';
import { activityClassification } from './setup.ts';
import { isObject } from './storedValues.ts';
import { now } from './units.ts';

type Loose = Record<string, unknown>;

const USAGES = new Set(['eligible', 'non_eligible', 'mixed', 'pending_review']);
const EVENT_LISTS = [
  'eligibilityReviewEvents', 'eligibilitySignoffEvents', 'vat201ReviewEvents', 'claimSupportExportEvents', 'assetFuelObservations',
] as const;

// A list normalisation walks must be a list; a wrong shape fails the load.
function walked(input: Loose, key: string): Loose[] | undefined {
  const value = input[key];
  if (value === undefined) return undefined;
  if (!Array.isArray(value)) throw new Error(`The company document's ${key} is not a list.`);
  return value as Loose[];
}

function normalizeImport(entry: unknown): unknown {
  if (!isObject(entry)) return entry;
  const out: Loose = { ...entry, pageNumbers: entry.pageNumbers ?? [] };
  if (Array.isArray(entry.pageProvenance)) {
    out.pageProvenance = entry.pageProvenance.map((p: unknown) => {
      if (!isObject(p) || !isObject(p.alignment)) return p;
      const alignment = p.alignment;
      return { ...p, alignment: { ...alignment, registrationMarks: alignment.registrationMarks ?? [], warnings: alignment.warnings ?? [] } };
    });
  } else {
    delete out.pageProvenance;
  }
  if (isObject(entry.recognition)) {
    const r = entry.recognition;
    out.recognition = {
      ...r,
      recognitionDurationMs: typeof r.recognitionDurationMs === 'number' && Number.isFinite(r.recognitionDurationMs) ? r.recognitionDurationMs : 0,
      warnings: r.warnings ?? [],
    };
  }
  out.rows = entry.rows ?? [];
  out.close = entry.close ?? { sourcePageNumber: 3, fields: {} };
  return out;
}

function lockDetails(lock: Loose | undefined): { lockedAt?: string; lockedBy?: string; unlockReason?: string } {
  const details: { lockedAt?: string; lockedBy?: string; unlockReason?: string } = {};
  for (const key of ['lockedAt', 'lockedBy', 'unlockReason'] as const) {
    const value = lock?.[key];
    if (typeof value === 'string' && value !== '') details[key] = value;
  }
  return details;
}

function migratePeriods(input: Loose, doc: DieselDocument): DieselDocument {
  const summary = isObject(input.period) ? input.period : undefined;
  const oldLock = summary && isObject(summary.lock) ? summary.lock : undefined;
  const start = typeof summary?.start === 'string' ? summary.start : '';
  const end = typeof summary?.end === 'string' ? summary.end : '';
  let periods = doc.periods;
  let selectedPeriodId = typeof doc.selectedPeriodId === 'string' ? doc.selectedPeriodId : '';

  if (!(Array.isArray(periods) && periods.length > 0) && start && end) {
    const periodType: PeriodType = doc.defaultVatPeriodType === 'Bi-monthly' ? 'Bi-monthly' : 'Monthly';
    const migrated: ClaimPeriod = {
      id: 'period-migrated-1',
      periodType,
      startDate: start,
      endDate: end,
      label: typeof summary?.label === 'string' && summary.label ? summary.label : periodLabel(start, end, periodType),
      status: oldLock?.locked === true ? 'Locked' : 'Draft',
      reviewerNotes: '',
    };
    periods = [migrated];
    selectedPeriodId = migrated.id;
  }
  if (!Array.isArray(periods)) return doc;

  if (!periods.some((p) => p.id === selectedPeriodId)) selectedPeriodId = periods[0]?.id ?? '';

  const details = lockDetails(oldLock);
  if (Object.keys(details).length > 0 && periods.length > 0) {
    const named = periods.find((p) => p.id === input.selectedPeriodId);
    const sameDates = periods.filter((p) => p.startDate === start && p.endDate === end);
    const target = named ?? (sameDates.length === 1 ? sameDates[0] : periods.length === 1 ? periods[0] : undefined);
    if (target && !target.lockMetadata) {
      periods = periods.map((p) => (p === target ? { ...p, lockMetadata: { ...details } } : p));
    }
  }
  let lock: PeriodLock = { locked: false };
  if (oldLock?.locked === true) lock = { locked: true, ...details };
  else if (details.unlockReason) lock = { locked: false, unlockReason: details.unlockReason };
  return { ...doc, periods, selectedPeriodId, period: { ...doc.period, lock } };
}

// A posted movement naming a sheet by its printed identity is linked to the record.
function relinkSheets(movements: LitreMovement[], sheets: WeeklySheet[]): LitreMovement[] {
  if (!Array.isArray(movements) || !Array.isArray(sheets)) return movements;
  const ids = new Set(sheets.map((s) => s.id));
  let changed = false;
  const next = movements.map((m) => {
    if (m.status !== 'posted' || !m.sheetId || ids.has(m.sheetId)) return m;
    const matching = sheets.filter((s) => s.identity?.sheetId === m.sheetId);
    if (matching.length !== 1) return m;
    changed = true;
    return { ...m, sheetId: matching[0].id };
  });
  return changed ? next : movements;
}

// A variance without its week gets the one week of its tank holding its date; then a
// reversal of such a variance takes the same week.
function relinkVarianceWeeks(doc: DieselDocument): LitreMovement[] {
  const { movements, tankWeeks, accounts } = doc;
  if (!Array.isArray(movements) || !Array.isArray(tankWeeks) || !Array.isArray(accounts)) return movements;
  const tankAccounts = new Set(accounts.filter((a) => a.kind === 'tank').map((a) => a.id));
  let changed = false;
  const next = movements.map((m) => {
    if (m.type !== 'variance' || m.tankWeekId) return m;
    const touched = [m.sourceAccountId, m.destinationAccountId].filter((id) => tankAccounts.has(id));
    if (touched.length !== 1) return m;
    const weeks = tankWeeks.filter((w: TankWeek) => w.tankAccountId === touched[0] && w.weekStart <= m.date && m.date <= w.weekEnd);
    if (weeks.length !== 1) return m;
    changed = true;
    return { ...m, tankWeekId: weeks[0].id };
  });
  const weekOf = new Map(next.filter((m) => m.type === 'variance' && m.tankWeekId).map((m) => [m.id, m.tankWeekId!]));
  const final = next.map((m) => {
    if (m.type !== 'reversal' || m.tankWeekId || !m.reversesMovementId) return m;
    const week = weekOf.get(m.reversesMovementId);
    if (!week) return m;
    changed = true;
    return { ...m, tankWeekId: week };
  });
  return changed ? final : movements;
}

/** A schema-5 document from any loaded value; a walked list of the wrong shape fails. */
export function normalizeDocument(value?: unknown, timestamp: string = now()): DieselDocument {
  const input: Loose = isObject(value) ? value : {};
  const defaults = createEmptyDocument(timestamp);
  const doc = { ...defaults, ...input } as DieselDocument;
  for (const key of Object.keys(defaults) as (keyof DieselDocument)[]) {
    if (input[key] === undefined) (doc as Loose)[key] = defaults[key];
  }
  doc.schemaVersion = DOCUMENT_SCHEMA_VERSION;
  doc.onboardingComplete = typeof input.onboardingComplete === 'boolean' ? input.onboardingComplete : false;
  doc.business = { ...defaults.business, ...(isObject(input.business) ? input.business : {}) } as DieselDocument['business'];

  const tanks = walked(input, 'tanks');
  if (tanks) doc.tanks = tanks.map((t) => (t.location === undefined ? { ...t, location: '' } : t)) as DieselDocument['tanks'];
  const assets = walked(input, 'assets');
  if (assets) {
    doc.assets = assets.map((a) =>
      USAGES.has(a.defaultUsage as string) ? a : { ...a, defaultUsage: 'pending_review' },
    ) as DieselDocument['assets'];
  }
  const activities = walked(input, 'activities');
  if (activities) {
    doc.activities = activities.map((a) => {
      const { eligibleUnderRules: _older, ...rest } = a;
      return { ...rest, defaultEligibility: activityClassification(a) };
    }) as DieselDocument['activities'];
  }
  const rows = walked(input, 'captureRows');
  if (rows) doc.captureRows = rows.map((r) => (typeof r.time === 'string' ? r : { ...r, time: '' })) as DieselDocument['captureRows'];
  doc.weeklyPdfImports = Array.isArray(input.weeklyPdfImports) ? (input.weeklyPdfImports.map(normalizeImport) as Loose[]) : [];
  for (const key of EVENT_LISTS) (doc as Loose)[key] = Array.isArray(input[key]) ? input[key] : [];

  let result = migratePeriods(input, doc);
  const movements = relinkSheets(result.movements, result.sheets);
  if (movements !== result.movements) result = { ...result, movements };
  const linked = relinkVarianceWeeks(result);
  if (linked !== result.movements) result = { ...result, movements: linked };
  return syncPeriodSummary(result);
}
