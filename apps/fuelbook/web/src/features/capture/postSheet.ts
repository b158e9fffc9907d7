// "Confirm and post to ledger": the checks the capture screen makes before posting a
// sheet's draft, the posting itself, and the document it leaves: the new tank issues,
// the draft rows and the sheet moved to Posted. A refusal changes nothing.
import type { CaptureRow, DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { captureRowTotals, activeCaptureRows } from '../../lib/model/captureRows.ts';
import { mlToLitres } from '../../lib/model/units.ts';
import { statusForPosting } from '../../lib/sheetStatus/index.ts';
import { postCaptureRows } from '../../lib/capture/posting.ts';
import { importRunsOf } from '../../lib/importDrafts/index.ts';
import type { CaptureIssue } from '../../lib/capture/validation.ts';
import { assetAccountIds, captureValidationContext } from './captureDraft.ts';
import { activeRunEvidenceId, sheetImportGate } from './importReview.ts';

export type ValidationStatus = 'unvalidated' | 'passed' | 'warnings' | 'errors' | 'stale';

export interface PostReceipt {
  sheetId: string;
  tankCode: string;
  rowCount: number;
  litres: number;
  postedDates: string[];
}

export interface PostSheetRequest {
  sheetId: string;
  rows: readonly CaptureRow[];
  validation: ValidationStatus;
  now: string;
}

export type PostSheetOutcome =
  | { ok: true; doc: DieselDocument; receipt: PostReceipt; issues: CaptureIssue[] }
  | { ok: false; message: string; issues?: CaptureIssue[]; failed?: { insufficientStock: boolean } };

export const NOTHING_TO_POST = 'There are no issue rows to post. Type or paste the sheet’s rows first.';

export const NOT_ENOUGH_DIESEL =
  'Not enough diesel in the tank to post these issues. Record a purchase or opening dip first. Capture will not invent stock.';

/** The evidence the posted issues point at: the import's own file, else any filed record of the printed sheet. */
export function postingEvidenceId(doc: DieselDocument, sheet: WeeklySheet): string | undefined {
  const fromRun = activeRunEvidenceId(doc, sheet.id);
  if (fromRun) return fromRun;
  const printed = sheet.identity?.sheetId;
  const filed = doc.evidence.filter((e) => e.sheetId === printed);
  return (filed.find((e) => e.status !== 'superseded') ?? filed[0])?.id;
}

export function postSheetDraft(doc: DieselDocument, request: PostSheetRequest): PostSheetOutcome {
  const sheet = doc.sheets.find((s) => s.id === request.sheetId);
  if (!sheet) return { ok: false, message: 'This sheet no longer exists.' };
  const gate = sheetImportGate(doc, sheet.id, request.rows);
  if (!gate.ok) return { ok: false, message: `${gate.message} Record the returned-PDF review before posting.` };
  if (request.validation !== 'passed' && request.validation !== 'warnings') {
    return { ok: false, message: 'Validate the current draft before posting it.' };
  }
  // A draft of blank rows would otherwise mark the sheet Posted with nothing posted.
  if (activeCaptureRows(request.rows).length === 0) return { ok: false, message: NOTHING_TO_POST };
  if (!sheet.tankAccountId) return { ok: false, message: 'This sheet has no tank account. Regenerate the sheet from Weekly sheets.' };
  const moved = statusForPosting(sheet.status);
  if (!moved.ok) return { ok: false, message: moved.message };

  const result = postCaptureRows({
    rows: request.rows,
    context: captureValidationContext(doc, sheet),
    sheetId: sheet.id,
    importRuns: importRunsOf(doc),
    closeBlock: sheet.closeBlock,
    movements: doc.movements,
    accounts: doc.accounts,
    tankAccountId: sheet.tankAccountId,
    assetAccountIdByCode: assetAccountIds(doc.assets),
    evidenceId: postingEvidenceId(doc, sheet),
    activities: doc.activities,
    now: request.now,
  });
  if (!result.ok) {
    const insufficientStock = result.errors.some((e) => e.includes('Cannot issue') || e.includes('available'));
    const message = insufficientStock ? NOT_ENOUGH_DIESEL : result.errors.join(' ') || 'Validation failed.';
    return { ok: false, message, issues: result.issues.filter((i) => i.severity === 'error'), failed: { insufficientStock } };
  }

  const rows = request.rows.map((r) => ({ ...r }));
  const next: DieselDocument = {
    ...doc,
    movements: result.movements,
    captureRows: [...doc.captureRows.filter((r) => r.sheetId !== sheet.id), ...rows],
    sheets: doc.sheets.map((s) => (s.id === sheet.id ? { ...s, status: moved.status, updatedAt: request.now } : s)),
  };
  const live = activeCaptureRows(rows);
  const tank = doc.tanks.find((t) => t.id === sheet.tankEntityId || t.accountId === sheet.tankAccountId);
  return {
    ok: true,
    doc: next,
    issues: result.issues,
    receipt: {
      sheetId: sheet.id,
      tankCode: tank?.code ?? sheet.identity?.tankCode ?? '',
      rowCount: live.length,
      litres: mlToLitres(captureRowTotals(rows).litresMl),
      postedDates: live.map((r) => r.date),
    },
  };
}
