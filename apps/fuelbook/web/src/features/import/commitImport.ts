// Committing a prepared import: plan again on the latest document, try the draft on it,
// create the append-only managed copy through the native side, apply with what the
// native side confirmed, and commit only if nothing changed meanwhile. Every refusal
// leaves the document as it was; a managed copy, once made, stays on disk.
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import { applyImportRun, planImport, type ImportPlan, type WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import type { ManagedPdfEvidence } from '../../records.ts';
import type { StoreReturnedPdfRequest } from '../../lib/returnedPdf.ts';
import { buildImportRecords, type PreparedImport } from './importRun.ts';
import { replacementStateKey, sameContext, sheetContextOf, type SheetContext } from './sheetContext.ts';

export interface ImportHost {
  /** The store's current document and its company. */
  latest(): { doc: DieselDocument; entityId: string };
  /** The panel's generation counter: it moves whenever the context changes or the panel closes. */
  generation(): number;
  commitDocIfCurrent(entityId: string, expected: DieselDocument, doc: DieselDocument): boolean;
  storeReturnedSheetPdf(request: StoreReturnedPdfRequest): Promise<ManagedPdfEvidence>;
  now(): string;
  progress(text: string): void;
}

export interface CommitRequest {
  prepared: PreparedImport;
  context: SheetContext;
  generation: number;
  /** The replacement state the user ticked the replacement box for, if ticked. */
  confirmedStateKey: string | null;
}

export type CommitOutcome =
  | { ok: true; run: WeeklyPdfImport; rows: CaptureRow[]; message: string }
  | { ok: false; message: string; dropPrepared: boolean; plan?: ImportPlan };

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export async function commitPreparedImport(host: ImportHost, request: CommitRequest): Promise<CommitOutcome> {
  const { prepared, context } = request;
  const current = () => {
    const { doc, entityId } = host.latest();
    return host.generation() === request.generation && sameContext(sheetContextOf(doc, entityId, context.sheetId), context) && entityId === context.entityId;
  };
  if (!current()) {
    return { ok: false, dropPrepared: true, message: 'Import stopped because the active company or weekly sheet changed. Select the PDF again.' };
  }
  const start = host.latest().doc;
  const plan = planImport(start, context.sheetId, prepared.sha256);
  if (plan.kind === 'duplicate') {
    return { ok: false, dropPrepared: true, message: `This exact PDF is already imported for ${context.printedSheetId}. Nothing was duplicated.` };
  }
  const confirmed = plan.kind === 'confirmation_required' && request.confirmedStateKey === replacementStateKey(start, context.sheetId);
  if (plan.kind === 'confirmation_required' && !confirmed) {
    return { ok: false, dropPrepared: false, plan, message: 'Confirm the draft replacement before continuing.' };
  }

  try {
    host.progress('Preparing the reviewable draft…');
    const importedAt = host.now();
    const sheet = start.sheets.find((s) => s.id === context.sheetId)!;
    const trial = buildImportRecords(prepared, sheet, importedAt, null);
    const tried = applyImportRun(start, { sheetId: context.sheetId, ...trial, rowCandidates: prepared.rowCandidates, closeCandidate: prepared.closeCandidate, replacementConfirmed: confirmed });
    if (tried.status === 'confirmation_required') {
      return { ok: false, dropPrepared: false, plan: tried.plan, message: 'The current draft changed. Confirm replacement and try again.' };
    }
    if (tried.status === 'duplicate') return { ok: false, dropPrepared: true, message: 'This exact PDF is already imported. Nothing was duplicated.' };
    if (tried.status === 'blocked') return { ok: false, dropPrepared: false, message: tried.message };
    if (!current()) return { ok: false, dropPrepared: true, message: 'Import stopped because the active company or weekly sheet changed. No managed copy was created.' };

    host.progress('Creating the append-only managed evidence copy…');
    let copy: ManagedPdfEvidence;
    try {
      copy = await host.storeReturnedSheetPdf({ entityId: context.entityId, sourcePath: prepared.sourcePath, expectedSha256: prepared.sha256 });
    } catch (error) {
      return { ok: false, dropPrepared: false, message: failure(error, 'The managed evidence copy failed. The import was not reported as successful.') };
    }
    if (!current()) {
      return { ok: false, dropPrepared: true, message: 'The managed PDF copy was preserved, but the active company or sheet changed, so no draft was changed.' };
    }
    const latest = host.latest().doc;
    const latestSheet = latest.sheets.find((s) => s.id === context.sheetId)!;
    const records = buildImportRecords(prepared, latestSheet, importedAt, copy);
    const applied = applyImportRun(latest, { sheetId: context.sheetId, ...records, rowCandidates: prepared.rowCandidates, closeCandidate: prepared.closeCandidate, replacementConfirmed: confirmed });
    if (applied.status !== 'applied') {
      const message = applied.status === 'blocked' ? applied.message : 'The managed PDF was preserved, but the draft could not be changed safely.';
      return { ok: false, dropPrepared: true, message };
    }
    if (host.generation() !== request.generation || !host.commitDocIfCurrent(context.entityId, latest, applied.doc)) {
      return { ok: false, dropPrepared: true, message: 'The managed PDF copy was preserved, but newer company or sheet data was kept unchanged.' };
    }
    const suggestions = applied.run.rows.reduce(
      (n, row) => n + Object.values(row.fields).filter((f) => f?.reviewState === 'suggested').length,
      Object.values(applied.run.close.fields).filter((f) => f?.reviewState === 'suggested').length,
    );
    return {
      ok: true,
      run: applied.run,
      rows: applied.rows,
      message: `Imported ${copy.originalFilename} as managed evidence and prepared ${plural(suggestions, 'handwritten field suggestion')} across ${applied.run.rows.length} printed row slots. Every suggestion still requires review; nothing was posted.`,
    };
  } catch (error) {
    return { ok: false, dropPrepared: false, message: failure(error, 'The managed evidence copy failed. The import was not reported as successful.') };
  }
}

function failure(error: unknown, fallback: string): string {
  const text = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return text.trim() ? `${text.trim()} The import was not reported as successful.` : fallback;
}
