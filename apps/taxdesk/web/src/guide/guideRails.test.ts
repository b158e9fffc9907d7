// Badge positions on the stage's rails for taxdesk's callouts: placement follows the target,
// crowded badges are spread and held within the rail.
import { describe, expect, it } from 'vitest';
import { layoutCalloutMarkers } from '@tolvar/web/guide/calloutLayout.ts';
import { registerGuideSlide } from './taxGuideContent.ts';

function positions(targetIds: string[], centres: number[]): number[] {
  const slide = registerGuideSlide({
    id: 's', chapterId: 'c', screenshotId: 'x', page: 'workbook', title: 't', sentence: '', steps: [], whyItMatters: '', expectedResult: '',
    callouts: targetIds.map((targetId) => ({ targetId, label: 'Label', explanation: '' })),
  });
  const layout = layoutCalloutMarkers(
    slide.callouts.map((c, i) => ({
      key: c.id,
      placement: c.markerPlacement,
      target: c.markerPlacement === 'top-rail' ? { x: centres[i] - 0.01, y: 0, width: 0.02, height: 0.05 } : { x: 0.2, y: centres[i] - 0.01, width: 0.3, height: 0.02 },
    })),
  );
  return slide.callouts.map((c) => Math.round(layout.get(c.id)! * 100) / 100);
}

describe('guide rails', () => {
  it.each([
    ['three side badges crowded at the foot', ['tax-measured-row', 'tax-manual-row', 'tax-incomplete-row'], [0.9, 0.92, 0.95], [0.7, 0.82, 0.94]],
    ['top-bar and tab badges on the top rail, kept 0.08 apart', ['tax-topbar', 'tax-tabs'], [0.5, 0.52], [0.5, 0.58]],
    ['a side badge near the top raised to the bound', ['tax-current-summary'], [0.02], [0.06]],
    ['badges far apart stay on their targets', ['tax-current-summary', 'tax-accounting-profit'], [0.3, 0.7], [0.3, 0.7]],
  ])('%s', (_name, targets, centres, expected) => {
    expect(positions(targets, centres)).toEqual(expected);
  });
});
