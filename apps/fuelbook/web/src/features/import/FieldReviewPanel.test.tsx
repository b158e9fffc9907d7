// @vitest-environment jsdom
// The source-crop control of the line-by-line review in each state a reconstruction
// passes through, and the two images once a crop is kept.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { activeRunOf, applyImportRun, importRunsOf } from '../../lib/importDrafts/index.ts';
import { SHEET_ID, importFixture, importRun, pdfEvidence, rowReadings } from '../../lib/importDrafts/testing/importFixture.ts';
import { cropSourceKey, withCachedCrop, type CropCache } from './cropInspection.ts';
import { FieldReviewPanel, type FieldReviewActions } from './FieldReviewPanel.tsx';
import type { ReviewItem } from './reviewItems.ts';
import type { SourceCrops } from './useSourceCrops.ts';

afterEach(cleanup);

function importedRun() {
  const result = applyImportRun(importFixture(), {
    sheetId: SHEET_ID, run: importRun('pdf-1'), evidence: pdfEvidence(), closeCandidate: null, replacementConfirmed: false,
    rowCandidates: [rowReadings(1, { litres: 120 })],
  });
  if (result.status !== 'applied') throw new Error(result.status);
  return activeRunOf(importRunsOf(result.doc), SHEET_ID)!;
}

const run = importedRun();
const litres = run.rows[0].fields.litres!.source;
const IMAGES = { alignedSource: 'data:image/png;base64,QUxJR05FRA==', isolatedHandwriting: 'data:image/png;base64,SU5L' };

function shown(cache: CropCache, loading: string | null, note: SourceCrops['note'] = null) {
  const inspected: string[] = [];
  let cancelled = 0;
  const crops: SourceCrops = { cache, loading, note, inspect: () => undefined, cancel: () => void cancelled++ };
  const actions: FieldReviewActions = {
    confirm: () => undefined, confirmSafeScope: () => undefined, correctClose: () => undefined,
    inspectCrop: (item: ReviewItem) => void inspected.push(item.label),
  };
  render(<FieldReviewPanel run={run} actions={actions} crops={crops} />);
  return { review: screen.getByRole('region', { name: 'Handwriting field review' }), inspected, cancelled: () => cancelled };
}

describe('the source-crop control', () => {
  it.each([
    ['before any crop', new Map(), null, 'Inspect source crop', ['Row 01 · Litres'], 0],
    ['while this field\'s crop loads', new Map(), cropSourceKey(litres), 'Loading crop…', [], 0],
    ['while another field\'s crop loads', new Map(), '3|close|v1.page.3.close.signaturePresent', 'Inspect source crop', [], 0],
    ['once the crop is kept', withCachedCrop(new Map(), litres, IMAGES), null, 'Crop loaded', [], 2],
  ] as const)('%s', (_why, cache, loading, label, inspected, images) => {
    const view = shown(cache, loading);
    fireEvent.click(within(view.review).getByRole('button', { name: label }));
    expect(view.inspected).toEqual(inspected);
    expect(within(view.review).queryAllByRole('img')).toHaveLength(images);
  });

  it('says beside the field only what concerns its own crop', () => {
    const words = 'The managed PDF no longer matches this import run, so the crop was not shown.';
    const note = (view: ReturnType<typeof shown>) => view.review.querySelector('[data-crop-note]')?.textContent;
    expect(note(shown(new Map(), null, { key: cropSourceKey(litres), text: words }))).toBe(words);
    cleanup();
    expect(note(shown(new Map(), null, { key: '3|close|v1.page.3.close.signaturePresent', text: words }))).toBe('');
  });

  it('shows the kept crop under its captions, and cancels a load in progress', () => {
    let view = shown(withCachedCrop(new Map(), litres, IMAGES), null);
    expect(within(view.review).getByRole('img', { name: 'Aligned source' }).getAttribute('src')).toBe(IMAGES.alignedSource);
    expect(within(view.review).getByRole('img', { name: 'Isolated handwriting' }).getAttribute('src')).toBe(IMAGES.isolatedHandwriting);
    expect(within(view.review).getByText('Isolated handwriting', { selector: 'figcaption' })).toBeTruthy();
    cleanup();
    view = shown(new Map(), cropSourceKey(litres));
    fireEvent.click(within(view.review).getByRole('button', { name: 'Cancel' }));
    expect(view.cancelled()).toBe(1);
  });
});
