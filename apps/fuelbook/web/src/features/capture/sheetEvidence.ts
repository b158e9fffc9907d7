// Which filed evidence stands for a sheet's signed paper: the active import's own record
// while it is not superseded, else the sheet's current PDF record, else its current
// page-1 scan; and the superseded records kept as history.
import type { DieselDocument, EvidenceRecord, WeeklySheet } from '../../lib/model/document.ts';
import { isActiveEvidence } from '../../lib/model/evidence.ts';
import { activeRunEvidenceId } from './importReview.ts';

export interface SheetEvidence {
  active: EvidenceRecord | null;
  superseded: EvidenceRecord[];
}

export function sheetEvidence(doc: DieselDocument, sheet: WeeklySheet): SheetEvidence {
  const printed = sheet.identity?.sheetId ?? sheet.id;
  const own = doc.evidence.filter((e) => e.sheetId === printed || e.sheetId === sheet.id);
  const runEvidence = doc.evidence.find((e) => e.id === activeRunEvidenceId(doc, sheet.id));
  const active =
    (runEvidence && isActiveEvidence(runEvidence) ? runEvidence : undefined) ??
    own.find((e) => e.kind === 'weekly_sheet_pdf' && isActiveEvidence(e)) ??
    own.find((e) => isActiveEvidence(e) && (e.pageNumber ?? 1) === 1) ??
    null;
  return { active, superseded: own.filter((e) => !isActiveEvidence(e)) };
}

/**
 * Whether the record's sheet identity was read from its file. A filed scan page says so
 * in its own `identitySource`; a returned PDF filed by the import carries none, and the
 * import files one only after its pages were identified as the sheet.
 */
export function identityReadFromFile(record: EvidenceRecord): boolean {
  if (record.identitySource !== undefined) return record.identitySource === 'pdf_decoded';
  return record.kind === 'weekly_sheet_pdf' && Boolean(record.importRunId);
}
