// Reading a returned PDF on the sheet shown: the file is read through the native side,
// processed page by page, each page read by the page reader with the sheet's week and
// the company's registers, and the result checked against the sheet and the draft
// before anything is offered for committing. Nothing here changes the document.
import type { DieselDocument } from '../../lib/model/document.ts';
import { planImport } from '../../lib/importDrafts/index.ts';
import { crossCheckCandidates, mergeRowCandidates, summarizeRecognition } from '../../lib/recognition/crossChecks.ts';
import { isCancellationError, recognitionFailureText, type HandwritingRecognizer } from '../../lib/recognition/handwritingRecognizer.ts';
import { isIdentityError, isRuntimeError } from '../../lib/recognition/identityErrors.ts';
import { recognizePage, type PageRecognition } from '../../lib/recognition/pageRecognition.ts';
import { processReturnedPdf, progressText } from '../../lib/recognition/returnedPdfProcessing.ts';
import { matchImportTarget } from './importRouting.ts';
import { fileNameOf, type PageProvenance, type PreparedImport } from './importRun.ts';
import { sameContext, sheetContextOf, type SheetContext } from './sheetContext.ts';

export interface ReadHost {
  latest(): { doc: DieselDocument; entityId: string };
  generation(): number;
  readBytes(path: string): Promise<Uint8Array>;
  /** A new recognizer for one run; disposed when the run ends. */
  createRecognizer(): HandwritingRecognizer;
  progress(text: string): void;
  /** The pdf.js loader the processing uses; the page build's own unless given. */
  processOptions?: Parameters<typeof processReturnedPdf>[1];
}

export type ReadOutcome =
  | { kind: 'prepared'; prepared: PreparedImport; context: SheetContext; generation: number; message: string }
  | { kind: 'navigate'; sheetId: string; message: string }
  | { kind: 'stopped'; message: string; hint: boolean };

export const UNAVAILABLE_MARK = 'Local handwriting reading is unavailable on this computer';
const CHANGED = 'Import stopped because the active company or weekly sheet changed. No draft or evidence was changed.';

const isCancellation = (error: unknown) => (isRuntimeError(error) && error.code === 'cancelled') || isCancellationError(error);

const MANUAL = ' Manual capture remains available.';

/** A page's note that the recognizer could not start, worded as the unavailable warning. */
export function wordedReadingNote(note: string): string {
  if (!note.endsWith(MANUAL) || note.includes(UNAVAILABLE_MARK)) return note;
  const message = note.slice(0, -MANUAL.length);
  const worded = recognitionFailureText(message);
  return worded.startsWith(UNAVAILABLE_MARK) ? `${worded}${MANUAL}` : note;
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

export async function readReturnedSheet(host: ReadHost, sheetId: string, sourcePath: string, signal: AbortSignal): Promise<ReadOutcome> {
  const { doc, entityId } = host.latest();
  const generation = host.generation();
  const context = sheetContextOf(doc, entityId, sheetId);
  if (!context) return { kind: 'stopped', message: CHANGED, hint: false };
  const shown = doc.sheets.find((s) => s.id === sheetId)!;
  const readings: PageRecognition[] = [];
  const provenance: PageProvenance[] = [];
  const warnings: string[] = [];
  let recognitionMs = 0;
  const recognizer = host.createRecognizer();
  host.progress('Reading the selected PDF locally…');
  try {
    const bytes = await host.readBytes(sourcePath);
    const inspection = await processReturnedPdf(bytes, {
      ...host.processOptions,
      expectedPageCount: 3,
      signal,
      onProgress: (p) => host.progress(progressText(p)),
      onRenderedPage: async (page) => {
        if (signal.aborted) throw new DOMException('Handwriting recognition was cancelled.', 'AbortError');
        const n = page.decodedIdentity.pageNumber;
        host.progress(`Aligning page ${n} and reading handwriting locally…`);
        const target = doc.sheets.find((s) => s.identity?.sheetId === page.decodedIdentity.sheetId) ?? shown;
        const started = performance.now();
        try {
          const reading = await recognizePage({
            page, recognizer, signal,
            context: {
              weekStart: target.weekStart, weekEnd: target.weekEnd,
              assets: doc.assets, activities: doc.activities, operators: doc.operators, locations: doc.locations,
            },
          });
          readings.push(reading);
          warnings.push(...reading.warnings.map(wordedReadingNote));
          provenance.push({
            filePageNumber: page.filePageNumber, decodedPageNumber: n, identitySource: page.decodedIdentity.source ?? 'text',
            rotationDegrees: page.rotationDegrees, widthPx: page.canvas.width, heightPx: page.canvas.height, renderDpi: 200,
            alignment: reading.alignment,
          });
        } catch (error) {
          if (isCancellation(error) || signal.aborted) throw error;
          warnings.push(`Page ${n}: ${recognitionFailureText(error instanceof Error ? error.message : null)} Manual capture remains available.`);
          provenance.push({
            filePageNumber: page.filePageNumber, decodedPageNumber: n, identitySource: page.decodedIdentity.source ?? 'text',
            rotationDegrees: page.rotationDegrees, widthPx: page.canvas.width, heightPx: page.canvas.height, renderDpi: 200,
          });
        } finally {
          recognitionMs += performance.now() - started;
        }
      },
    });

    const now = host.latest();
    if (host.generation() !== generation || now.doc !== doc || !sameContext(sheetContextOf(now.doc, now.entityId, sheetId), context)) {
      return { kind: 'stopped', message: CHANGED, hint: false };
    }
    const target = matchImportTarget(doc, sheetId, inspection.identity);
    if (target.kind === 'blocked') return { kind: 'stopped', message: `${target.message} No draft was changed. You can still use the evidence-only action above.`, hint: true };
    if (target.kind === 'navigate_required') {
      return { kind: 'navigate', sheetId: target.sheet.id, message: `${target.message} The PDF was verified locally, but it belongs to another sheet.` };
    }
    const plan = planImport(doc, sheetId, inspection.sha256);
    if (plan.kind === 'duplicate') {
      return { kind: 'stopped', message: `This exact PDF is already imported for ${inspection.identity.sheetId}. No rows or evidence were duplicated.`, hint: false };
    }
    const checked = crossCheckCandidates({
      pages: readings.slice().sort((a, b) => a.pageNumber - b.pageNumber),
      assets: doc.assets.map((a) => ({ code: a.code, tankCapacityLitres: a.tankCapacityLitres })),
    });
    const rowCandidates = mergeRowCandidates(checked);
    const closeCandidate = checked.map((r) => r.closeCandidate).find((c) => c !== undefined) ?? null;
    const summary = summarizeRecognition(checked);
    const suggestions = summary.suggestedFields;
    const pages = inspection.pageCount;
    const prepared: PreparedImport = {
      sourcePath,
      originalFilename: fileNameOf(sourcePath),
      sha256: inspection.sha256,
      sizeBytes: inspection.sizeBytes,
      identity: inspection.identity,
      pageProvenance: provenance.sort((a, b) => a.decodedPageNumber - b.decodedPageNumber),
      processingDurationMs: inspection.processingDurationMs,
      rowCandidates,
      closeCandidate,
      recognitionDurationMs: recognitionMs,
      warnings,
      summary: { ...summary },
    };
    return {
      kind: 'prepared', prepared, context, generation,
      message: `Read as sheet ${inspection.identity.sheetId} — ${pages} of ${pages} pages. ${plural(suggestions, 'field suggestion')} prepared locally.`,
    };
  } catch (error) {
    if (signal.aborted || isCancellation(error)) return { kind: 'stopped', message: 'Recognition cancelled. The draft, evidence, and ledger were not changed.', hint: false };
    const text = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
    const known = isIdentityError(error) || isRuntimeError(error);
    return {
      kind: 'stopped',
      message: text ? `${text} No draft or ledger data was changed.` : 'The returned PDF could not be imported. No draft or ledger data was changed.',
      hint: known || Boolean(text),
    };
  } finally {
    recognizer.dispose();
  }
}

/** A recognizer that cannot start: every page is left for manual capture, with the unavailable warning. */
export function unavailableRecognizer(): HandwritingRecognizer {
  return {
    recognize: () => Promise.reject(new Error('This app runtime does not provide a local recognition worker.')),
    dispose: () => undefined,
  };
}
