// Posting a validated sheet: every live row becomes one posted tank issue from the
// sheet's tank to the machine's account. Rows already in the ledger are skipped, so
// posting a sheet twice adds nothing; the sheet and its rows are left to the caller.
import type { Activity, CaptureRow, LedgerAccount, LitreMovement, SheetCloseBlock } from '../model/document.ts';
import { activeCaptureRows } from '../model/captureRows.ts';
import { postMovement } from '../model/ledger.ts';
import { litresToMl } from '../model/units.ts';
import { checkImportReviewGate, type WeeklyPdfImport } from '../importDrafts/index.ts';
import { hasNoBlockingIssues, validateCaptureRows, type CaptureIssue, type CaptureValidationContext } from './validation.ts';

export interface PostCaptureInput {
  rows: readonly CaptureRow[];
  context: CaptureValidationContext;
  /** The sheet's record id. */
  sheetId: string;
  importRuns: readonly WeeklyPdfImport[];
  closeBlock: SheetCloseBlock | undefined;
  movements: readonly LitreMovement[];
  accounts: readonly LedgerAccount[];
  tankAccountId: string;
  /** Upper-case asset code → the machine's ledger account id. */
  assetAccountIdByCode: ReadonlyMap<string, string>;
  evidenceId?: string;
  activities: readonly Activity[];
  movementId?: (row: CaptureRow) => string | undefined;
  now: string;
}

export interface PostCaptureResult {
  ok: boolean;
  movements: LitreMovement[];
  issues: CaptureIssue[];
  errors: string[];
  alreadyPosted?: boolean;
}

export const captureMovementId = (sheetId: string, rowId: string): string => `mv-${sheetId}-${rowId}`;

const trimmed = (value: unknown) => (typeof value === 'string' ? value.trim() : '');

export function postCaptureRows(input: PostCaptureInput): PostCaptureResult {
  const issues = validateCaptureRows(input.rows, input.context);
  const gate = checkImportReviewGate(input.sheetId, input.rows, input.importRuns, input.closeBlock);
  if (!gate.ok) {
    const on = input.rows.find((r) => trimmed(r.importRunId)) ?? input.rows[0];
    issues.push({
      code: 'IMPORTED_REVIEW_REQUIRED',
      rowId: on?.id ?? input.sheetId,
      message: gate.message,
      severity: 'error',
    });
  }
  if (!hasNoBlockingIssues(issues)) {
    const errors = issues.filter((i) => i.severity === 'error').map((i) => i.message);
    return { ok: false, movements: input.movements.slice(), issues, errors };
  }

  let movements = input.movements.slice();
  let skipped = 0;
  let posted = 0;
  for (const row of activeCaptureRows(input.rows)) {
    const asset = trimmed(row.assetCode).toUpperCase();
    const assetAccountId = input.assetAccountIdByCode.get(asset);
    if (!assetAccountId) return { ok: false, movements, issues, errors: [`No account for asset ${asset}`] };
    const id = input.movementId?.(row) ?? captureMovementId(input.sheetId, row.id);
    const inLedger = movements.some(
      (m) => m.status === 'posted' && (m.id === id || (m.sheetId === input.sheetId && m.sheetRowId === row.id)),
    );
    if (inLedger) {
      skipped++;
      continue;
    }
    const activityCode = trimmed(row.activityCode).toUpperCase();
    const activity = activityCode ? input.activities.find((a) => a.active && trimmed(a.code).toUpperCase() === activityCode) : undefined;
    const operatorCode = trimmed(row.operatorCode).toUpperCase();
    const result = postMovement(input.accounts, movements, {
      id,
      type: 'tank_issue',
      date: row.date,
      litresMl: litresToMl(row.litres),
      sourceAccountId: input.tankAccountId,
      destinationAccountId: assetAccountId,
      sheetId: input.sheetId,
      sheetRowId: row.id,
      evidenceId: input.evidenceId,
      activityId: activity?.id,
      activityCode: activity ? activity.code : activityCode || undefined,
      operatorCode: operatorCode || undefined,
      memo: `Sheet ${input.sheetId} row ${row.rowNumber}`,
      createdAt: input.now,
    });
    if (!result.ok) {
      if (result.error.code === 'ALREADY_POSTED') {
        skipped++;
        continue;
      }
      return { ok: false, movements, issues, errors: [result.error.message] };
    }
    movements = result.movements;
    posted++;
  }
  return { ok: true, movements, issues, errors: [], ...(skipped > 0 && posted === 0 ? { alreadyPosted: true } : {}) };
}
