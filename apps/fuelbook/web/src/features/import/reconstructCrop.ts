// A field's source crop made again from the managed copy of the returned PDF: the file
// read through the native side, processed as the import did, and only the field's page
// read with the null recognizer for the preview of that one field. Nothing is kept of
// the file; the outcome is a value, never a thrown error.
import type { DieselDocument } from '../../lib/model/document.ts';
import type { FieldSource, WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import { isCancellationError, nullRecognizer } from '../../lib/recognition/handwritingRecognizer.ts';
import { isRuntimeError } from '../../lib/recognition/identityErrors.ts';
import { recognizePage, type CropPreview } from '../../lib/recognition/pageRecognition.ts';
import { processReturnedPdf } from '../../lib/recognition/returnedPdfProcessing.ts';
import { failedOutcome, managedPdfPath, matchesRun, previewOf, reconstructingText, type CropOutcome } from './cropInspection.ts';

export interface CropHost {
  readBytes(path: string): Promise<Uint8Array>;
  progress(text: string): void;
  /** The pdf.js loader the processing uses; the page build's own unless given. */
  processOptions?: Parameters<typeof processReturnedPdf>[1];
}

export interface CropRequest {
  doc: DieselDocument;
  run: WeeklyPdfImport;
  source: FieldSource;
  label: string;
}

const isCancellation = (error: unknown) => (isRuntimeError(error) && error.code === 'cancelled') || isCancellationError(error);

export async function reconstructCrop(host: CropHost, request: CropRequest, signal: AbortSignal): Promise<CropOutcome> {
  const { doc, run, source } = request;
  const path = managedPdfPath(doc, run);
  if (path === null) return { kind: 'unavailable' };
  host.progress(reconstructingText(request.label));
  const sheet = doc.sheets.find((s) => s.id === run.sheetId);
  let previews: CropPreview[] = [];
  try {
    const bytes = await host.readBytes(path);
    if (signal.aborted) return { kind: 'cancelled' };
    const inspection = await processReturnedPdf(bytes, {
      ...host.processOptions,
      expectedPageCount: 3,
      signal,
      onRenderedPage: async (page) => {
        if (page.decodedIdentity.pageNumber !== source.pageNumber) return;
        const reading = await recognizePage({
          page,
          recognizer: nullRecognizer,
          signal,
          context: {
            weekStart: sheet?.weekStart ?? '', weekEnd: sheet?.weekEnd ?? '',
            assets: doc.assets, activities: doc.activities, operators: doc.operators, locations: doc.locations,
          },
          previewSources: [source],
        });
        previews = reading.previews;
      },
    });
    if (!matchesRun(inspection, run)) return { kind: 'mismatch' };
    const images = previewOf(previews, source);
    return images ? { kind: 'ready', images } : { kind: 'no_crop' };
  } catch (error) {
    if (signal.aborted || isCancellation(error)) return { kind: 'cancelled' };
    return failedOutcome(error);
  }
}

