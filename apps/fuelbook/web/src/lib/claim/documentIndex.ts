// Look-ups over one company document, built once per document value and reused by
// every claim computation of it, so that facts per issue are found by key instead of
// by scanning every list for every issue. Documents are never changed in place (each
// edit makes a new value), so the index of a document value stays true.
import type {
  Activity, CaptureRow, DieselDocument, ExceptionRecord, LedgerAccount, LitreMovement, Machine, Purchase, TankWeek, WeeklySheet,
} from '../model/document.ts';
import { remember } from './remember.ts';

export type ClaimDocument = Pick<
  DieselDocument,
  'accounts' | 'assets' | 'activities' | 'movements' | 'sheets' | 'captureRows' | 'tankWeeks' | 'purchases' | 'exceptions' |
  'supplierAccountId' | 'eligibilityReviewEvents'
>;

export interface DocumentIndex {
  accountById: Map<string, LedgerAccount>;
  /** The first asset whose account is the key. */
  assetByAccountId: Map<string, Machine>;
  activityById: Map<string, Activity>;
  /** The first activity whose trimmed, upper-cased code is the key. */
  activityByCode: Map<string, Activity>;
  hasActivities: boolean;
  sheetById: Map<string, WeeklySheet>;
  /** The first sheet whose printed id (`identity.sheetId`) is the key. */
  sheetByPrintedId: Map<string, WeeklySheet>;
  captureRowsById: Map<string, CaptureRow[]>;
  tankWeeksByAccount: Map<string, TankWeek[]>;
  /** Posted tank issues and garage fills by destination account, in list order. */
  issuesByDestination: Map<string, LitreMovement[]>;
  movementsByPurchaseId: Map<string, LitreMovement[]>;
  purchaseById: Map<string, Purchase>;
  /** Exceptions of any status other than tank variances, by each of their links. */
  issueExceptionsByMovement: Map<string, ExceptionRecord[]>;
  issueExceptionsBySheet: Map<string, ExceptionRecord[]>;
  issueExceptionsByTankWeek: Map<string, ExceptionRecord[]>;
  /** Review events (records only) by "{periodId}\u0000{movementId}", in list order. */
  reviewEventsByIssue: Map<string, Record<string, unknown>[]>;
}

const cache = new WeakMap<object, DocumentIndex>();

function push<K, V>(map: Map<K, V[]>, key: K, value: V): void {
  const list = map.get(key);
  if (list) list.push(value);
  else map.set(key, [value]);
}

function setFirst<K, V>(map: Map<K, V>, key: K, value: V): void {
  if (!map.has(key)) map.set(key, value);
}

const list = <T>(value: readonly T[] | undefined): readonly T[] => (Array.isArray(value) ? value : []);

export const isIssueMovement = (m: LitreMovement): boolean =>
  m.status === 'posted' && (m.type === 'tank_issue' || m.type === 'garage_fill');

export const reviewEventKey = (periodId: string, movementId: string): string => `${periodId}\u0000${movementId}`;

function buildIndex(doc: ClaimDocument): DocumentIndex {
  const index: DocumentIndex = {
    accountById: new Map(),
    assetByAccountId: new Map(),
    activityById: new Map(),
    activityByCode: new Map(),
    hasActivities: list(doc.activities).length > 0,
    sheetById: new Map(),
    sheetByPrintedId: new Map(),
    captureRowsById: new Map(),
    tankWeeksByAccount: new Map(),
    issuesByDestination: new Map(),
    movementsByPurchaseId: new Map(),
    purchaseById: new Map(),
    issueExceptionsByMovement: new Map(),
    issueExceptionsBySheet: new Map(),
    issueExceptionsByTankWeek: new Map(),
    reviewEventsByIssue: new Map(),
  };
  for (const a of list(doc.accounts)) setFirst(index.accountById, a.id, a);
  for (const a of list(doc.assets)) setFirst(index.assetByAccountId, a.accountId, a);
  for (const a of list(doc.activities)) {
    setFirst(index.activityById, a.id, a);
    if (typeof a.code === 'string') setFirst(index.activityByCode, a.code.trim().toUpperCase(), a);
  }
  for (const s of list(doc.sheets)) {
    setFirst(index.sheetById, s.id, s);
    const printed = s.identity?.sheetId;
    if (typeof printed === 'string') setFirst(index.sheetByPrintedId, printed, s);
  }
  for (const r of list(doc.captureRows)) push(index.captureRowsById, r.id, r);
  for (const w of list(doc.tankWeeks)) push(index.tankWeeksByAccount, w.tankAccountId, w);
  for (const m of list(doc.movements)) {
    if (isIssueMovement(m)) push(index.issuesByDestination, m.destinationAccountId, m);
    if (m.purchaseId) push(index.movementsByPurchaseId, m.purchaseId, m);
  }
  for (const p of list(doc.purchases)) setFirst(index.purchaseById, p.id, p);
  for (const e of list(doc.exceptions)) {
    if (e.kind === 'tank_variance') continue;
    if (e.relatedMovementId) push(index.issueExceptionsByMovement, e.relatedMovementId, e);
    if (e.relatedSheetId) push(index.issueExceptionsBySheet, e.relatedSheetId, e);
    if (e.relatedTankWeekId) push(index.issueExceptionsByTankWeek, e.relatedTankWeekId, e);
  }
  for (const event of list(doc.eligibilityReviewEvents)) {
    if (typeof event !== 'object' || event === null || Array.isArray(event)) continue;
    const { periodId, movementId } = event as { periodId?: unknown; movementId?: unknown };
    if (typeof periodId === 'string' && typeof movementId === 'string') {
      push(index.reviewEventsByIssue, reviewEventKey(periodId, movementId), event as Record<string, unknown>);
    }
  }
  return index;
}

/** The look-ups of this document value, built on first use. */
export function indexDocument(doc: ClaimDocument): DocumentIndex {
  return remember(cache, doc, () => buildIndex(doc));
}
