// The live facts one review of an issue rests on, snapshotted for the stored event,
// and their fingerprint. When any of them changes the fingerprint changes and the
// review no longer counts. Names are kept in the snapshots but not fingerprinted, so
// renaming an asset leaves its reviews current.
import type { ClaimPeriod, LitreMovement } from '../model/document.ts';
import { activityClassification } from '../model/setup.ts';
import { canonicalRecordOfTexts, compareText, stableStringify } from './canonicalJson.ts';
import { indexDocument, type ClaimDocument } from './documentIndex.ts';
import { blockingFactsOf, type EligibilityLine, issueActivity, issueAsset } from './eligibility.ts';
import { issueTankWeek, sheetByKey, sheetKeysOf } from './issueFacts.ts';
import { assessIssueMeter, type MeterEvidence } from './meterEvidence.ts';
import { purchaseTrailOf, type PurchaseTrail } from './purchaseTrail.ts';
import { finiteOrNull, orNull } from './values.ts';
import { remember } from './remember.ts';

export const ITEM_REVIEW_TAG = 'diesel-item-review-v1';

export type ReviewPeriod = Pick<ClaimPeriod, 'id' | 'startDate' | 'endDate'> & { status?: string };

export interface MovementSnapshot {
  id: string | null; date: string | null; litresMl: number | null; status: string | null; type: string | null;
  sourceAccountId: string | null; destinationAccountId: string | null; purchaseId: string | null; evidenceId: string | null;
  activityId: string | null; activityCode: string | null; sheetId: string | null; sheetRowId: string | null; meterReading: number | null;
}
export interface AccountSnapshot { id: string; kind: string; active: boolean; entityId: string | null }
export interface AssetSnapshot { id: string; code: string; name: string; assetType: string; defaultUsage: string; active: boolean }
export interface ActivitySnapshot { id: string; code: string; name: string; defaultEligibility: string; eligibleUnderRules: boolean; active: boolean }
export interface SheetSnapshot { id: string; printedSheetId: string | null; status: string; foremanSignaturePresent: boolean }
export interface ExceptionSnapshot {
  id: string; kind: string; status: string; relatedMovementId: string | null; relatedSheetId: string | null; relatedTankWeekId: string | null;
}

export interface ReviewContext {
  movement: LitreMovement;
  systemResult: EligibilityLine;
  movementSnapshot: MovementSnapshot;
  sourceAccountSnapshot: AccountSnapshot | null;
  assetSnapshot: AssetSnapshot | null;
  activitySnapshot: ActivitySnapshot | null;
  sheetSnapshot: SheetSnapshot | null;
  meterSnapshot: MeterEvidence;
  purchaseSnapshot: PurchaseTrail | null;
  issueExceptionSnapshot: ExceptionSnapshot[];
  reviewInputFingerprint: string;
}


/** The asset as the fingerprint and the currency test see it: no code, no name. */
export const assetFacts = (a: { id?: unknown; assetType?: unknown; defaultUsage?: unknown; active?: unknown } | null | undefined) =>
  a ? { id: a.id, assetType: a.assetType, defaultUsage: a.defaultUsage, active: a.active } : null;

export type SnapshotTexts = Record<
  'movementSnapshot' | 'sourceAccountSnapshot' | 'sheetSnapshot' | 'meterSnapshot' | 'purchaseSnapshot' | 'issueExceptionSnapshot', string
>;

// The canonical texts of each live context's snapshots, written once for its fingerprint
// and reused when stored reviews are compared with it.
const contextTexts = new WeakMap<ReviewContext, SnapshotTexts>();

export function snapshotTextsOf(context: ReviewContext): SnapshotTexts {
  return remember(contextTexts, context, () => snapshotTexts(context));
}

function snapshotTexts(s: Omit<ReviewContext, 'movement' | 'systemResult' | 'reviewInputFingerprint'>): SnapshotTexts {
  return {
    movementSnapshot: stableStringify(s.movementSnapshot),
    sourceAccountSnapshot: stableStringify(s.sourceAccountSnapshot),
    sheetSnapshot: stableStringify(s.sheetSnapshot),
    meterSnapshot: stableStringify(s.meterSnapshot),
    purchaseSnapshot: stableStringify(s.purchaseSnapshot),
    issueExceptionSnapshot: stableStringify(s.issueExceptionSnapshot),
  };
}

export function reviewInputFingerprint(
  snapshots: Omit<ReviewContext, 'movement' | 'systemResult' | 'reviewInputFingerprint'>,
  period: ReviewPeriod,
  line: EligibilityLine,
  texts: SnapshotTexts = snapshotTexts(snapshots),
): string {
  const activity = snapshots.activitySnapshot;
  return `${ITEM_REVIEW_TAG}:${canonicalRecordOfTexts({
    movement: texts.movementSnapshot,
    sourceAccount: texts.sourceAccountSnapshot,
    asset: stableStringify(assetFacts(snapshots.assetSnapshot)),
    activity: stableStringify(activity ? { id: activity.id, code: activity.code, eligibleUnderRules: activity.eligibleUnderRules, active: activity.active } : null),
    sheet: texts.sheetSnapshot,
    meter: texts.meterSnapshot,
    purchase: texts.purchaseSnapshot,
    issueExceptions: texts.issueExceptionSnapshot,
    period: stableStringify({ id: period.id, startDate: period.startDate, endDate: period.endDate }),
    systemAssessment: stableStringify({ bucket: line.bucket, reasons: line.failedTests, blockingFacts: blockingFactsOf(line) }),
  })}`;
}

export function buildReviewContext(doc: ClaimDocument, period: ReviewPeriod, movement: LitreMovement, line: EligibilityLine): ReviewContext {
  const index = indexDocument(doc);
  const source = index.accountById.get(movement.sourceAccountId);
  const asset = issueAsset(doc, movement);
  const activity = issueActivity(doc, movement);
  const sheet = sheetByKey(index, movement.sheetId);
  const week = issueTankWeek(doc, movement);

  const exceptions = new Set<(typeof doc.exceptions)[number]>();
  for (const e of index.issueExceptionsByMovement.get(movement.id) ?? []) exceptions.add(e);
  for (const key of sheetKeysOf(index, movement)) for (const e of index.issueExceptionsBySheet.get(key) ?? []) exceptions.add(e);
  if (week) for (const e of index.issueExceptionsByTankWeek.get(week.id) ?? []) exceptions.add(e);

  const eligibility = activity ? activityClassification(activity) : null;
  const snapshots = {
    movementSnapshot: {
      id: orNull(movement.id), date: orNull(movement.date), litresMl: orNull(movement.litresMl), status: orNull(movement.status),
      type: orNull(movement.type), sourceAccountId: orNull(movement.sourceAccountId), destinationAccountId: orNull(movement.destinationAccountId),
      purchaseId: orNull(movement.purchaseId), evidenceId: orNull(movement.evidenceId), activityId: orNull(movement.activityId),
      activityCode: orNull(movement.activityCode), sheetId: orNull(movement.sheetId), sheetRowId: orNull(movement.sheetRowId),
      meterReading: finiteOrNull(movement.meterReading),
    },
    sourceAccountSnapshot: source ? { id: source.id, kind: source.kind, active: source.active, entityId: orNull(source.entityId) } : null,
    assetSnapshot: asset
      ? { id: asset.id, code: asset.code, name: asset.name, assetType: asset.assetType, defaultUsage: asset.defaultUsage, active: asset.active }
      : null,
    activitySnapshot: activity && eligibility
      ? { id: activity.id, code: activity.code, name: activity.name, defaultEligibility: eligibility, eligibleUnderRules: eligibility === 'qualifying', active: activity.active }
      : null,
    sheetSnapshot: sheet
      ? { id: sheet.id, printedSheetId: orNull(sheet.identity?.sheetId), status: sheet.status, foremanSignaturePresent: sheet.closeBlock?.foremanSignaturePresent === true }
      : null,
    meterSnapshot: assessIssueMeter(doc, movement),
    purchaseSnapshot: purchaseTrailOf(doc, movement),
    issueExceptionSnapshot: [...exceptions]
      .map((e) => ({
        id: e.id, kind: e.kind, status: e.status, relatedMovementId: orNull(e.relatedMovementId),
        relatedSheetId: orNull(e.relatedSheetId), relatedTankWeekId: orNull(e.relatedTankWeekId),
      }))
      .sort((a, b) => compareText(a.id, b.id)),
  };
  const texts = snapshotTexts(snapshots);
  const context: ReviewContext = { movement, systemResult: line, ...snapshots, reviewInputFingerprint: reviewInputFingerprint(snapshots, period, line, texts) };
  contextTexts.set(context, texts);
  return context;
}
