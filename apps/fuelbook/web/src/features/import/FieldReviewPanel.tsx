// The line-by-line review: every recognised value with its raw text, alternatives,
// explanation and warnings; confirm one value, correct a close-page value, or confirm
// the warning-free high-confidence suggestions together after naming their count; on
// the desktop, the field's source crop rebuilt from the managed PDF.
import { useId, useState } from 'react';
import { confirmHighConfidenceFields, isOpenReview, type CloseField, type ReviewTarget, type WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import { CROP_CAPTIONS, cachedCrop, cropSourceKey, type CropImages } from './cropInspection.ts';
import { closeBoxText, reviewItems, valueText, walkList, type ReviewItem } from './reviewItems.ts';
import type { SourceCrops } from './useSourceCrops.ts';

export interface FieldReviewActions {
  confirm(target: ReviewTarget, label: string): void;
  confirmSafeScope(): void;
  correctClose(field: CloseField, label: string, text: string): void;
  inspectCrop(item: ReviewItem): void;
}

const CLOSE_PLACEHOLDERS: Partial<Record<CloseField, string>> = {
  closingReadingDate: 'YYYY-MM-DD', handedToOfficeDate: 'YYYY-MM-DD', officeReceivedDate: 'YYYY-MM-DD', closingReadingTime: 'HH:MM', signaturePresent: 'Yes or No',
};

/** `crops` is given where the managed PDF can be read again (the desktop program). */
export function FieldReviewPanel({ run, actions, crops }: { run: WeeklyPdfImport; actions: FieldReviewActions; crops?: SourceCrops }) {
  const items = reviewItems(run);
  const walk = walkList(items);
  const [chosen, setChosen] = useState<string | null>(null);
  const [bulkOpen, setBulkOpen] = useState(false);
  const selected = items.find((i) => i.key === chosen) ?? walk[0];
  const open = items.filter((i) => isOpenReview(i.review)).length;
  const step = (by: number) => {
    if (walk.length === 0) return;
    const at = walk.findIndex((i) => i.key === selected?.key);
    setChosen(walk[(at + by + walk.length) % walk.length].key);
  };
  const selectId = useId();
  const safeCount = confirmHighConfidenceFields(run).confirmedCount;
  return (
    <div className="card space-y-3" role="region" aria-label="Handwriting field review">
      <h3 className="text-base font-semibold">Handwriting field review</h3>
      <p className="text-sm">
        {`${open} accepted suggestion${open === 1 ? '' : 's'} still need field review. Grid edits count as human corrections and make the acknowledgement stale.`}
      </p>
      {bulkOpen ? (
        <div role="group" aria-label="Safe bulk scope" className="space-y-2 rounded border border-solid border-line p-3">
          <p className="text-sm">
            {`Confirm exactly ${safeCount} warning-free high-confidence suggestions? Meter, void, replacement, ambiguous rows, and reconciliation-sensitive close fields are excluded.`}
          </p>
          <div className="flex gap-2">
            <button type="button" className="btn-primary" onClick={() => { setBulkOpen(false); actions.confirmSafeScope(); }}>Confirm this scope</button>
            <button type="button" className="btn-secondary" onClick={() => setBulkOpen(false)}>Cancel</button>
          </div>
        </div>
      ) : (
        <button type="button" className="btn-secondary" onClick={() => setBulkOpen(true)}>Review safe bulk scope</button>
      )}
      {items.length === 0 ? null : (
        <>
          <div className="flex flex-wrap items-end gap-2">
            <label className="label" htmlFor={selectId}>Imported field</label>
            <select id={selectId} className="input" value={selected?.key ?? ''} onChange={(e) => setChosen(e.target.value)}>
              {items.map((i) => <option key={i.key} value={i.key}>{`${i.label} · ${i.review.reviewState}`}</option>)}
            </select>
            <button type="button" className="btn-secondary" onClick={() => step(-1)}>Previous</button>
            <button type="button" className="btn-secondary" onClick={() => step(1)}>Next</button>
          </div>
          {selected ? <SelectedField key={selected.key} item={selected} actions={actions} crops={crops} /> : null}
        </>
      )}
    </div>
  );
}

function SelectedField({ item, actions, crops }: { item: ReviewItem; actions: FieldReviewActions; crops?: SourceCrops }) {
  const review = item.review;
  const [closeText, setCloseText] = useState(closeBoxText(review));
  const hasValue = review.acceptedValue !== null && review.acceptedValue !== undefined;
  const settled = review.reviewState === 'confirmed' || review.reviewState === 'corrected';
  const shownValue = valueText(review.acceptedValue);
  const boxId = useId();
  return (
    <div className="space-y-1 text-sm" data-review-item={item.key}>
      <p><strong>{item.label}</strong></p>
      <p>Current value: <span className="font-mono">{shownValue}</span></p>
      <p className="text-muted">
        {`${review.suggestionStatus ?? review.confidence} · ${review.reviewState} · page ${review.source?.pageNumber ?? '—'}`}
        {review.source?.rowNumber ? ` · row ${review.source.rowNumber}` : ''}
      </p>
      <div className="flex flex-wrap gap-2">
        {crops ? <InspectButton item={item} crops={crops} inspect={actions.inspectCrop} /> : null}
        <button type="button" className="btn-secondary" disabled={!hasValue || settled} onClick={() => actions.confirm(item.target, item.label)}>
          Confirm value shown
        </button>
      </div>
      {crops ? <p className="text-sm" aria-live="polite" data-crop-note="">{crops.note?.key === cropSourceKey(review.source) ? crops.note.text : ''}</p> : null}
      {crops && cachedCrop(crops.cache, review.source) ? <CropFigures images={cachedCrop(crops.cache, review.source)!} /> : null}
      {review.rawSuggestion && review.rawSuggestion !== shownValue ? <p>Raw model text: <span className="font-mono">{review.rawSuggestion}</span></p> : null}
      {review.alternatives && review.alternatives.length > 0 ? (
        <p>Alternatives: {review.alternatives.map((a) => `${valueText(a.value)} (${Math.round(a.confidence * 100)}%)`).join(' · ')}</p>
      ) : null}
      {review.confidenceExplanation ? <p className="text-muted">{review.confidenceExplanation}</p> : null}
      {(review.validationWarnings ?? []).map((w) => <p key={w} className="text-amber-800">{w}</p>)}
      {item.target.kind === 'close' ? (
        <form
          className="flex flex-wrap items-end gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            if (item.target.kind === 'close') actions.correctClose(item.target.field, item.label, closeText);
          }}
        >
          <label className="label" htmlFor={boxId}>Human-corrected close-page value</label>
          <input id={boxId} className="input" value={closeText} placeholder={CLOSE_PLACEHOLDERS[item.target.field] ?? 'Correct value'} onChange={(e) => setCloseText(e.target.value)} />
          <button type="submit" className="btn-secondary">Save correction</button>
        </form>
      ) : null}
    </div>
  );
}

// Stays focusable while it loads and once loaded, so the keyboard keeps its place.
function InspectButton({ item, crops, inspect }: { item: ReviewItem; crops: SourceCrops; inspect(item: ReviewItem): void }) {
  const loaded = cachedCrop(crops.cache, item.review.source) !== undefined;
  const loading = crops.loading === cropSourceKey(item.review.source);
  const idle = !loaded && crops.loading === null;
  return (
    <>
      <button type="button" className="btn-secondary aria-disabled:cursor-default aria-disabled:opacity-60" aria-disabled={!idle || undefined} onClick={() => (idle ? inspect(item) : undefined)}>
        {loading ? 'Loading crop…' : loaded ? 'Crop loaded' : 'Inspect source crop'}
      </button>
      {loading ? <button type="button" className="btn-secondary" onClick={crops.cancel}>Cancel</button> : null}
    </>
  );
}

function CropFigures({ images }: { images: CropImages }) {
  return (
    <div className="flex flex-wrap gap-4 py-1">
      {(['alignedSource', 'isolatedHandwriting'] as const).map((which) => (
        <figure key={which} className="m-0 space-y-1">
          <img
            src={images[which]}
            alt={CROP_CAPTIONS[which]}
            className="block h-auto max-w-full border border-solid border-line bg-white"
            style={{ width: '24rem', imageRendering: 'pixelated' }}
          />
          <figcaption className="text-xs text-muted">{CROP_CAPTIONS[which]}</figcaption>
        </figure>
      ))}
    </div>
  );
}
