// Applying an import run to its sheet: checks that run, evidence and sheet belong
// together, builds the draft, files or reuses the evidence record, supersedes the
// sheet's older run and moves the sheet into review. The document changes only when
// the answer is "applied".
import type { CaptureRow, DieselDocument, EvidenceRecord, WeeklySheet } from '../model/document.ts';
import { statusForImport } from '../sheetStatus/index.ts';
import { buildDraft } from './draft.ts';
import { planImport, type ImportPlan } from './plan.ts';
import { isActiveRun } from './runs.ts';
import { importRunsOf, type CloseCandidate, type RowCandidateSet, type WeeklyPdfImport } from './types.ts';

export type ApplyResult =
  | { status: 'applied'; doc: DieselDocument; run: WeeklyPdfImport; rows: CaptureRow[]; reusedEvidence: boolean }
  | { status: 'duplicate'; existingRun: WeeklyPdfImport }
  | { status: 'confirmation_required'; plan: ImportPlan }
  | { status: 'blocked'; message: string };

export interface ApplyInput {
  sheetId: string;
  run: WeeklyPdfImport;
  evidence: EvidenceRecord;
  rowCandidates: readonly RowCandidateSet[];
  closeCandidate: CloseCandidate | null;
  replacementConfirmed: boolean;
}

const sameSet = (a: readonly number[] | undefined, b: readonly number[]) => {
  const x = new Set(a ?? []);
  const y = new Set(b);
  return x.size === y.size && [...x].every((n) => y.has(n));
};

function matchesSheet(sheet: WeeklySheet, run: WeeklyPdfImport, evidence: EvidenceRecord): boolean {
  const pages = (sheet.pages ?? []).map((p) => p.pageNumber);
  return (
    run.sheetId === sheet.id &&
    run.printedSheetId === sheet.identity?.sheetId &&
    run.formVersion === sheet.identity?.formVersion &&
    sameSet(run.pageNumbers, pages) &&
    run.sha256 === evidence.sha256 &&
    evidence.kind === 'weekly_sheet_pdf' &&
    evidence.sheetId === sheet.identity?.sheetId &&
    sameSet(evidence.pageNumbers, pages)
  );
}

export function applyImportRun(doc: DieselDocument, input: ApplyInput): ApplyResult {
  const { run, evidence } = input;
  const sheet = doc.sheets.find((s) => s.id === input.sheetId);
  if (!sheet) return { status: 'blocked', message: 'The matching generated sheet no longer exists.' };
  const move = statusForImport(sheet.status);
  if (!move.ok) return { status: 'blocked', message: move.message };
  if (!matchesSheet(sheet, run, evidence)) {
    return { status: 'blocked', message: 'Import metadata or managed evidence does not match the generated sheet.' };
  }
  const runs = importRunsOf(doc);
  if (runs.some((r) => r.id === run.id)) return { status: 'blocked', message: 'This import run id is already in use.' };
  const plan = planImport(doc, sheet.id, run.sha256);
  if (plan.kind === 'duplicate') return { status: 'duplicate', existingRun: plan.existingRun };
  if (plan.kind === 'confirmation_required' && !input.replacementConfirmed) return { status: 'confirmation_required', plan };

  const sheetRows = doc.captureRows.filter((r) => r.sheetId === sheet.id);
  const draft = buildDraft(sheet, sheetRows, run.id, input.rowCandidates, input.closeCandidate, doc);

  const filed = doc.evidence.find((e) => e.sheetId === sheet.identity.sheetId && e.sha256 === run.sha256);
  const evidenceList = filed ? doc.evidence : [...doc.evidence, { ...evidence, importRunId: run.id }];
  const stored: WeeklyPdfImport = { ...run, evidenceId: filed ? filed.id : evidence.id, rows: draft.rowReviews, close: draft.close };
  const olderRuns = runs.map((r) =>
    r.sheetId === sheet.id && isActiveRun(r) ? { ...r, supersededAt: run.importedAt, supersededByRunId: run.id } : r,
  );
  const next: DieselDocument = {
    ...doc,
    sheets: doc.sheets.map((s) => (s === sheet ? { ...s, status: move.status, updatedAt: run.importedAt } : s)),
    captureRows: [...doc.captureRows.filter((r) => r.sheetId !== sheet.id), ...draft.rows],
    evidence: evidenceList,
    weeklyPdfImports: [...olderRuns, stored],
    updatedAt: run.importedAt,
  };
  return { status: 'applied', doc: next, run: stored, rows: draft.rows, reusedEvidence: Boolean(filed) };
}
