// Correcting a sheet's filed scan page: the user gives a reason and chooses the right
// PDF; its identity is read from the file when it can be (else it is filed unverified);
// the old record is superseded by a new one in one document change.
import type { DieselDocument, EvidenceRecord, WeeklySheet } from '../../lib/model/document.ts';
import { correctEvidence, mimeTypeOfPath, type EvidenceIdentity } from '../../lib/model/evidence.ts';
import { pickOnePdf, type Picked } from '../../lib/pickPdf.ts';
import { errorText } from '@tolvar/web/bridge';

export const CORRECT_PDF_TITLE = 'Choose the correct signed weekly-sheet PDF';
export const NOT_A_PDF = 'Choose a PDF file for this weekly-sheet workflow.';
export const NO_FILE = 'No file was selected.';
const FAILED = 'Could not correct the filed evidence';

/** The native side of a correction: the file dialog, reading the file's identity, the clock. */
export interface CorrectionHost {
  pick(): Promise<Picked>;
  /** The sheet identity printed in the PDF, or null when it cannot be read. */
  readIdentity(path: string): Promise<EvidenceIdentity | null>;
  nowMs(): number;
}

/** The desktop app's dialog and clock, with the given identity reader. */
export function nativeCorrectionHost(readIdentity: CorrectionHost['readIdentity']): CorrectionHost {
  return { pick: () => pickOnePdf(CORRECT_PDF_TITLE), readIdentity, nowMs: () => Date.now() };
}

/** A scan page filed by hand can be corrected from the desktop app while the sheet is open for capture. */
export function canCorrectEvidence(record: EvidenceRecord | null, isNative: boolean, readOnly: boolean): record is EvidenceRecord {
  return !!record && record.kind === 'scan_page' && isNative && !readOnly;
}

export type CorrectionOutcome = { ok: true; message: string } | { ok: false; message: string };

const failed = (detail: string): CorrectionOutcome => ({ ok: false, message: detail ? `${FAILED}: ${detail}` : `${FAILED}.` });
const fileName = (path: string) => path.split(/[\\/]/).pop() ?? path;

/**
 * Runs one correction of `oldId` for `sheet`: checked against the latest document, then
 * handed to `apply` as one change, decided again against the document it is given.
 */
export async function runEvidenceCorrection(
  host: CorrectionHost,
  request: { sheet: WeeklySheet; oldId: string; reason: string },
  store: { latest(): DieselDocument; apply(change: (doc: DieselDocument) => DieselDocument): void },
): Promise<CorrectionOutcome> {
  const reason = request.reason.trim();
  if (!reason) return failed('Give a short reason for the correction.');
  let picked: Picked;
  try {
    picked = await host.pick();
  } catch (error) {
    return failed(errorText(error, ''));
  }
  if (picked.kind === 'cancelled') return { ok: false, message: NO_FILE };
  if (picked.kind === 'not_one' || mimeTypeOfPath(picked.path) !== 'application/pdf') return { ok: false, message: NOT_A_PDF };
  const path = picked.path;
  const decoded = await host.readIdentity(path).catch(() => null);
  const ms = host.nowMs();
  const time = new Date(ms).toISOString();
  const { identity } = request.sheet;
  const target: EvidenceIdentity = {
    sheetId: identity?.sheetId ?? request.sheet.id,
    businessCode: identity?.businessCode ?? '',
    tankCode: identity?.tankCode ?? '',
    isoWeek: identity?.isoWeek ?? '',
  };
  const correct = (doc: DieselDocument) =>
    correctEvidence(doc.evidence, request.oldId, reason, time, {
      path, target, decoded, id: `ev-${ms}`, mimeType: mimeTypeOfPath(path), formVersion: identity?.formVersion || 'v1',
    });
  const checked = correct(store.latest());
  if (!checked.ok) return failed(checked.errors.join(' '));
  let applied = false;
  store.apply((doc) => {
    const corrected = correct(doc);
    applied = corrected.ok;
    return corrected.ok ? { ...doc, evidence: corrected.records } : doc;
  });
  if (!applied) return failed('');
  return {
    ok: true,
    message:
      `Corrected: the previous record is superseded (kept as history) and ${fileName(path)} is now the active evidence. ` +
      (checked.record.identitySource === 'pdf_decoded'
        ? 'Identity read from the PDF.'
        : "The PDF's identity could not be read — recorded as unverified; check the file matches this sheet."),
  };
}
