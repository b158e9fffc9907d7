// Reading a returned PDF on the sheet shown: the file is read through the native side,
// processed page by page, each page read by the page reader with the sheet's week and
// the company's registers, and the result checked against the sheet and the draft
// before anything is offered for committing. Nothing here changes the document.
import type { DieselDocument } from '../../lib/model/document.ts';
import { planImport, type CloseCandidate, type RowCandidateSet } from '../../lib/importDrafts/index.ts';
import { isIdentityError, isRuntimeError } from '../../lib/recognition/identityErrors.ts';
import type { ParsingContext } from '../../lib/recognition/parsedField.ts';
import { processReturnedPdf, progressText, type RenderedPage } from '../../lib/recognition/returnedPdfProcessing.ts';
import { matchImportTarget } from './importRouting.ts';
import { fileNameOf, type PageProvenance, type PreparedImport } from './importRun.ts';
import { sameContext, sheetContextOf, type SheetContext } from './sheetContext.ts';

/** What reading one page gave: its candidates, the rows with writing and its notes. */
export interface PageReading {
  pageNumber: number;
  alignment?: unknown;
  rowCandidates: RowCandidateSet[];
  closeCandidate: CloseCandidate | null;
  occupiedRows: number[];
  warnings: string[];
}

/** Reads rendered pages for one import run; disposed when the run ends. */
export interface PageReader {
  read(page: RenderedPage, context: ParsingContext, signal: AbortSignal): Promise<PageReading>;
  dispose(): void;
}

export interface ReadHost {
  latest(): { doc: DieselDocument; entityId: string };
  generation(): number;
  readBytes(path: string): Promise<Uint8Array>;
  createReader(): PageReader;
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

const isCancellation = (error: unknown) =>
  (isRuntimeError(error) && error.code === 'cancelled') || (error instanceof Error && (error.name === 'AbortError' || /was cancelled\.$/.test(error.message)));

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** One list of row candidates by row number; a later page's field replaces an earlier one's. */
export function mergeRowCandidates(readings: readonly PageReading[]): RowCandidateSet[] {
  const rows = new Map<number, RowCandidateSet>();
  for (const reading of [...readings].sort((a, b) => a.pageNumber - b.pageNumber)) {
    for (const set of reading.rowCandidates) rows.set(set.rowNumber, { rowNumber: set.rowNumber, fields: { ...rows.get(set.rowNumber)?.fields, ...set.fields } });
  }
  return [...rows.values()].sort((a, b) => a.rowNumber - b.rowNumber);
}

export async function readReturnedSheet(host: ReadHost, sheetId: string, sourcePath: string, signal: AbortSignal): Promise<ReadOutcome> {
  const { doc, entityId } = host.latest();
  const generation = host.generation();
  const context = sheetContextOf(doc, entityId, sheetId);
  if (!context) return { kind: 'stopped', message: CHANGED, hint: false };
  const shown = doc.sheets.find((s) => s.id === sheetId)!;
  const readings: PageReading[] = [];
  const provenance: PageProvenance[] = [];
  const warnings: string[] = [];
  let recognitionMs = 0;
  const reader = host.createReader();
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
          const reading = await reader.read(page, {
            weekStart: target.weekStart, weekEnd: target.weekEnd,
            assets: doc.assets, activities: doc.activities, operators: doc.operators, locations: doc.locations,
          }, signal);
          readings.push(reading);
          warnings.push(...reading.warnings);
          provenance.push({
            filePageNumber: page.filePageNumber, decodedPageNumber: n, identitySource: page.decodedIdentity.source ?? 'text',
            rotationDegrees: page.rotationDegrees, widthPx: page.canvas.width, heightPx: page.canvas.height, renderDpi: 200,
            ...(reading.alignment === undefined ? {} : { alignment: reading.alignment }),
          });
        } catch (error) {
          if (isCancellation(error) || signal.aborted) throw error;
          const text = error instanceof Error && error.message ? error.message : 'Local handwriting recognition failed, so no field suggestions were prepared.';
          warnings.push(`Page ${n}: ${text} Manual capture remains available.`);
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
    const rowCandidates = mergeRowCandidates(readings);
    const closeCandidate = readings.map((r) => r.closeCandidate).find((c) => c !== null) ?? null;
    const suggestions =
      rowCandidates.reduce((k, set) => k + Object.values(set.fields).filter((f) => f && f.value !== null).length, 0) +
      Object.values(closeCandidate?.fields ?? {}).filter((f) => f && f.value !== null).length;
    const occupied = new Set(readings.flatMap((r) => r.occupiedRows));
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
      summary: { pagesAligned: readings.filter((r) => r.alignment !== undefined).length, occupiedRows: occupied.size, suggestedFields: suggestions },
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
    reader.dispose();
  }
}

/** The reader used until a handwriting recognizer is supplied: every field is left for manual capture. */
export function unavailableReader(): PageReader {
  return {
    read: () => Promise.reject(new Error(`${UNAVAILABLE_MARK}, so no field suggestions were prepared. (Technical detail: This app runtime does not provide a local recognition worker.).`)),
    dispose: () => undefined,
  };
}
