// One identified page read: aligned by its marks, every field cut and cleaned, the
// fields with ink read in one request, and a suggestion made for each field that
// yields one, with the rows that carry writing.
import { cropAligned } from './alignedCrop.ts';
import { combineCandidate, featureCandidate, type CandidateSource, type FieldCandidate } from './fieldCandidate.ts';
import { charClassOf, parseReplacementReference } from './fieldParsers.ts';
import { formGeometry, type FormRegion } from './formGeometry.ts';
import { cancellationError, isCancellationError, type HandwritingRecognizer, type RecognitionReading } from './handwritingRecognizer.ts';
import { classifyRow, detectReturnedPageMarks, isolateInk, MIN_INK_COVERAGE, type InkCrop } from './inkIsolation.ts';
import type { PageIdentity } from './pageIdentity.ts';
import type { ParsingContext } from './parsedField.ts';
import type { PixelImage } from './pixelImage.ts';
import { estimatePageAlignment, type PageAlignment } from './registration.ts';

export type FieldCandidates = Record<string, FieldCandidate>;

export interface RowCandidates {
  rowNumber: number;
  fields: FieldCandidates;
}

export interface CropPreview {
  source: CandidateSource;
  originalDataUrl: string;
  processedDataUrl: string;
}

export interface PageRecognition {
  pageNumber: number;
  alignment: PageAlignment;
  rowCandidates: RowCandidates[];
  closeCandidate?: { pageNumber: number; fields: FieldCandidates };
  occupiedRows: number[];
  uncertainRows: number[];
  previews: CropPreview[];
  modelLoadMs: number;
  inferenceMs: number;
  warnings: string[];
}

export interface PageToRecognize {
  decodedIdentity: PageIdentity;
  /** The rendered page's pixels. */
  image: PixelImage;
}

export interface RecognizePageInput {
  page: PageToRecognize;
  recognizer: HandwritingRecognizer;
  signal?: AbortSignal;
  context: ParsingContext;
  previewSources?: CandidateSource[];
}

const INK_DECIDED = new Set(['voided', 'replacementRowNumber', 'signaturePresent', 'pagesReturned']);

export const requestKey = (region: FormRegion) => `${region.pageNumber}:${region.rowNumber ?? 'close'}:${region.field}`;
const sourceOf = (region: FormRegion): CandidateSource =>
  region.rowNumber === undefined ? { pageNumber: region.pageNumber, region: region.key } : { pageNumber: region.pageNumber, rowNumber: region.rowNumber, region: region.key };

function inkCandidate(region: FormRegion, crop: InkCrop, notesText: string | undefined): FieldCandidate | null {
  const source = sourceOf(region);
  const c = crop.inkCoverage;
  switch (region.field) {
    case 'voided':
      return c >= 0.012 ? featureCandidate(true, Math.min(0.99, 0.75 + 4 * c), source, crop.cropHash, 'Ink was detected inside the generated v1 void cell.') : null;
    case 'signaturePresent': {
      const present = c >= 0.012;
      return featureCandidate(present, present ? 0.96 : 0.7, source, crop.cropHash, 'Signature presence is based on added ink only; no identity was inferred.',
        present ? [] : ['No clear signature strokes were detected.']);
    }
    case 'pagesReturned': {
      const ticked = detectReturnedPageMarks(crop);
      const all = ticked.length === 3;
      return featureCandidate(ticked.length > 0 ? ticked.join(',') : null, all ? 0.97 : 0.65, source, crop.cropHash,
        'Returned-page marks were compared with the generated v1 checkbox positions.', all ? [] : ['Not all three returned-page marks were detected.']);
    }
    default: {
      const parsed = notesText === undefined ? null : parseReplacementReference(notesText);
      if (parsed?.value === null || parsed === null) return null;
      return featureCandidate(parsed.value, 0.92, source, crop.cropHash, 'A replacement reference was parsed from the handwritten notes cell.');
    }
  }
}

async function previewUrl(image: PixelImage): Promise<string | null> {
  if (typeof document === 'undefined') return null;
  const canvas = document.createElement('canvas');
  [canvas.width, canvas.height] = [image.width, image.height];
  const context = canvas.getContext('2d');
  if (!context) return null;
  context.putImageData(new ImageData(new Uint8ClampedArray(image.data), image.width, image.height), 0, 0);
  return canvas.toDataURL('image/png');
}

async function previewsOf(regions: FormRegion[], crops: Map<string, InkCrop>, wanted: CandidateSource[] | undefined): Promise<CropPreview[]> {
  if (!wanted || wanted.length === 0) return [];
  const previews: CropPreview[] = [];
  for (const region of regions) {
    const crop = crops.get(region.key)!;
    const match = wanted.some((s) => s.pageNumber === region.pageNumber && s.rowNumber === region.rowNumber && s.region === region.key);
    if (!match || crop.inkCoverage < MIN_INK_COVERAGE) continue;
    const [original, processed] = [await previewUrl(crop.original), await previewUrl(crop.processed)];
    if (original && processed) previews.push({ source: sourceOf(region), originalDataUrl: original, processedDataUrl: processed });
  }
  return previews;
}

/**
 * Whether anything was written on the close page. The signature box is read as a tick:
 * its "no" is what an empty box gives, not a value someone wrote.
 */
export function closePageHasValues(fields: FieldCandidates): boolean {
  return Object.values(fields).some((c) => c.value !== null && c.value !== false);
}

const rectKey = (r: FormRegion) => `${r.rect.x}|${r.rect.y}|${r.rect.width}|${r.rect.height}`;

/** Reads one page; fails only on cancellation, an unknown form page or unreadable pixels. */
export async function recognizePage(input: RecognizePageInput): Promise<PageRecognition> {
  const { page, recognizer, signal, context } = input;
  if (signal?.aborted) throw cancellationError();
  const pageNumber = page.decodedIdentity.pageNumber;
  const geometry = formGeometry(page.decodedIdentity.formVersion ?? 'v1', pageNumber);
  const alignment = estimatePageAlignment(page.image);
  const warnings = [...alignment.warnings];
  const isClose = geometry.pageKind === 'close';
  const empty = { pageNumber, alignment, rowCandidates: [], occupiedRows: [], uncertainRows: [], previews: [], modelLoadMs: 0, inferenceMs: 0 };
  if (alignment.status === 'unavailable') return { ...empty, ...(isClose ? { closeCandidate: { pageNumber, fields: {} } } : {}), warnings };

  const crops = new Map<string, InkCrop>();
  const byRect = new Map<string, InkCrop>();
  for (const region of geometry.regions) {
    if (signal?.aborted) throw cancellationError();
    let crop = byRect.get(rectKey(region));
    if (!crop) {
      crop = await isolateInk(cropAligned(page.image, alignment, region.rect), region.field);
      byRect.set(rectKey(region), crop);
    }
    crops.set(region.key, crop);
  }

  const sentHashes = new Set<string>();
  const request = geometry.regions.filter((region) => {
    const crop = crops.get(region.key)!;
    if (INK_DECIDED.has(region.field) || crop.inkCoverage < MIN_INK_COVERAGE || sentHashes.has(crop.cropHash)) return false;
    sentHashes.add(crop.cropHash);
    return true;
  });
  let readings: RecognitionReading[] = [];
  let [modelLoadMs, inferenceMs] = [0, 0];
  try {
    const reply = await recognizer.recognize(
      request.map((region) => ({ key: requestKey(region), charClass: charClassOf(region.field), image: crops.get(region.key)!.processed })),
      signal,
    );
    [readings, modelLoadMs, inferenceMs] = [reply.results, reply.modelLoadMs, reply.inferenceMs];
  } catch (error) {
    if (isCancellationError(error) || signal?.aborted) throw cancellationError();
    const message = error instanceof Error && error.message ? error.message : 'The local handwriting model failed.';
    warnings.push(`${message} Manual capture remains available.`);
  }
  const readingByHash = new Map<string, RecognitionReading>();
  for (const region of request) {
    const reading = readings.find((r) => r.key === requestKey(region));
    if (reading) readingByHash.set(crops.get(region.key)!.cropHash, reading);
  }

  const occupiedRows: number[] = [];
  const uncertainRows: number[] = [];
  if (!isClose) {
    const rows = [...new Set(geometry.regions.map((r) => r.rowNumber!))];
    for (const row of rows) {
      const fields = Object.fromEntries(geometry.regions.filter((r) => r.rowNumber === row).map((r) => [r.field, crops.get(r.key)!]));
      const state = classifyRow(fields);
      if (state === 'completed' || state === 'voided') occupiedRows.push(row);
      if (state === 'uncertain') uncertainRows.push(row);
    }
  }

  const byHash = new Map<string, FieldCandidate>();
  const rowFields = new Map<number, FieldCandidates>();
  const closeFields: FieldCandidates = {};
  for (const region of geometry.regions) {
    const crop = crops.get(region.key)!;
    let candidate: FieldCandidate | null = null;
    if (INK_DECIDED.has(region.field)) {
      const notes = geometry.regions.find((r) => r.rowNumber === region.rowNumber && r.field === 'notes');
      const notesText = notes ? readingByHash.get(crops.get(notes.key)!.cropHash)?.rawText : undefined;
      candidate = inkCandidate(region, crop, notesText);
    } else if (region.field !== 'notes' && byHash.has(crop.cropHash)) {
      candidate = { ...byHash.get(crop.cropHash)!, source: sourceOf(region) };
    } else {
      const reading = crop.inkCoverage >= MIN_INK_COVERAGE ? readingByHash.get(crop.cropHash) : undefined;
      if (reading) {
        candidate = combineCandidate(region.field, reading.rawText, reading.modelConfidence, alignment.quality, crop.cropHash, sourceOf(region), context);
        if (region.field !== 'notes') byHash.set(crop.cropHash, candidate);
      }
    }
    if (!candidate) continue;
    if (region.rowNumber === undefined) closeFields[region.field] = candidate;
    else rowFields.set(region.rowNumber, { ...(rowFields.get(region.rowNumber) ?? {}), [region.field]: candidate });
  }

  if (!isClose && occupiedRows.length + uncertainRows.length < new Set(geometry.regions.map((r) => r.rowNumber)).size) {
    warnings.push('One or more printed rows appeared blank; manual capture remains available.');
  }
  if (isClose && !closePageHasValues(closeFields)) {
    warnings.push('No close-page values were recognized; the signed PDF remains linked as evidence.');
  }
  return {
    ...empty,
    rowCandidates: [...rowFields.entries()].sort(([a], [b]) => a - b).map(([rowNumber, fields]) => ({ rowNumber, fields })),
    ...(isClose ? { closeCandidate: { pageNumber, fields: closeFields } } : {}),
    occupiedRows,
    uncertainRows,
    previews: await previewsOf(geometry.regions, crops, input.previewSources),
    modelLoadMs,
    inferenceMs,
    warnings,
  };
}
