// What the line-by-line review needs to show a field's source crop: where the managed
// copy of the returned PDF is, whether a file read again is still the one this run was
// made from, which preview belongs to the field, the cache of previews already made,
// and the sentence each outcome shows.
import type { DieselDocument } from '../../lib/model/document.ts';
import type { FieldSource, WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import type { CropPreview } from '../../lib/recognition/pageRecognition.ts';
import { PENDING_MANAGED_COPY } from './importRun.ts';

/** The two images of one field's crop, as PNG data URLs. */
export interface CropImages {
  alignedSource: string;
  isolatedHandwriting: string;
}

export const CROP_CAPTIONS = { alignedSource: 'Aligned source', isolatedHandwriting: 'Isolated handwriting' } as const;

export type CropOutcome =
  | { kind: 'ready'; images: CropImages }
  | { kind: 'unavailable' }
  | { kind: 'mismatch' }
  | { kind: 'no_crop' }
  | { kind: 'cancelled' }
  | { kind: 'failed'; message?: string };

/** The sentence shown for an outcome of reconstructing the crop of the field labelled `label`. */
export function cropOutcomeText(outcome: CropOutcome, label: string): string {
  switch (outcome.kind) {
    case 'ready':
      return `Source crop ready for ${label}.`;
    case 'unavailable':
      return 'The managed source PDF is unavailable, so this crop cannot be reconstructed.';
    case 'mismatch':
      return 'The managed PDF no longer matches this import run, so the crop was not shown.';
    case 'no_crop':
      return 'No added-ink crop could be reconstructed for this field. Open the managed PDF for manual comparison.';
    case 'cancelled':
      return 'Crop reconstruction cancelled.';
    case 'failed':
      return outcome.message ? `Could not reconstruct this crop: ${outcome.message}` : 'Could not reconstruct this crop from the managed PDF.';
  }
}

/** A failure as an outcome; the native side answers a sentence or a {code, message} object, the page's own code an error. */
export function failedOutcome(error: unknown): CropOutcome {
  const message = typeof error === 'string' ? error : error && typeof error === 'object' && 'message' in error ? (error as { message: unknown }).message : '';
  return typeof message === 'string' && message.trim() !== '' ? { kind: 'failed', message: message.trim() } : { kind: 'failed' };
}

export const reconstructingText = (label: string) => `Reconstructing the source crop for ${label}…`;

/** One key per crop on the paper: page, row or "close", region. */
export const cropSourceKey = (source: FieldSource) => `${source.pageNumber}|${source.rowNumber ?? 'close'}|${source.region}`;

/** Previews already made, by source; a new map on every addition, so that a screen sees the change. */
export type CropCache = ReadonlyMap<string, CropImages>;

export function withCachedCrop(cache: CropCache, source: FieldSource, images: CropImages): CropCache {
  return new Map(cache).set(cropSourceKey(source), images);
}

export const cachedCrop = (cache: CropCache, source: FieldSource): CropImages | undefined => cache.get(cropSourceKey(source));

/** The managed copy of the run's PDF on this computer, or null when none was filed or its record is gone. */
export function managedPdfPath(doc: Pick<DieselDocument, 'evidence'>, run: WeeklyPdfImport): string | null {
  const record = doc.evidence.find((e) => e.id === run.evidenceId);
  const path = record?.localPath?.trim() ?? '';
  return path === '' || path === PENDING_MANAGED_COPY ? null : path;
}

/** Whether a file read again is byte for byte the run's PDF and reads as the same printed sheet. */
export function matchesRun(read: { sha256: string; identity: { sheetId: string } }, run: Pick<WeeklyPdfImport, 'sha256' | 'printedSheetId'>): boolean {
  return read.sha256.toLowerCase() === run.sha256.toLowerCase() && read.identity.sheetId === run.printedSheetId;
}

/** The field's own preview among a page's previews. */
export function previewOf(previews: readonly CropPreview[], source: FieldSource): CropImages | null {
  const found = previews.find((p) => cropSourceKey(p.source) === cropSourceKey(source));
  return found ? { alignedSource: found.originalDataUrl, isolatedHandwriting: found.processedDataUrl } : null;
}
