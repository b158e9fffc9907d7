// The guide's registry against its fixed shape: counts, text lengths, references between
// chapters, slides, screenshots and topics, and the start maps.
import { describe, expect, it } from 'vitest';
import { START_BY_HELPER, START_BY_PAGE, START_BY_TAB } from './taxGuideChapters.ts';
import { DEFAULT_TAX_GUIDE_CONTENT as content } from './taxGuideContent.ts';

const ids = (list: { id: string }[]) => new Set(list.map((x) => x.id));

describe('tax guide registry', () => {
  it('has 18 chapters of 53 minutes, 35 slides, 11 on the quick tour, 33 screenshots and 17 topics', () => {
    expect(content.chapters).toHaveLength(18);
    expect(content.chapters.map((c) => c.order)).toEqual(Array.from({ length: 18 }, (_, i) => i + 1));
    expect(content.chapters.reduce((s, c) => s + c.estimatedMinutes, 0)).toBe(53);
    expect(content.slides).toHaveLength(35);
    expect(content.slides.filter((s) => s.quickTour)).toHaveLength(11);
    expect(content.screenshots).toHaveLength(33);
    expect(new Set(content.slides.map((s) => s.screenshotId))).toEqual(ids(content.screenshots));
    expect(content.troubleshooting).toHaveLength(17);
    expect(content.slides.filter((s) => s.warning)).toHaveLength(18);
    expect(content.slides.filter((s) => s.moreDetail)).toHaveLength(3);
  });

  it('keeps every text within its limits', () => {
    const faults: string[] = [];
    for (const s of content.slides) {
      if (s.sentence.length < 99 || s.sentence.length > 356) faults.push(`${s.id} sentence ${s.sentence.length}`);
      if (s.steps.length < 3 || s.steps.length > 4) faults.push(`${s.id} steps ${s.steps.length}`);
      for (const c of s.callouts) if (c.label.length < 4 || c.label.length > 28) faults.push(`${c.id} label ${c.label.length}`);
    }
    for (const shot of content.screenshots) if (shot.altText.length < 69 || shot.altText.length > 139) faults.push(`${shot.id} alt ${shot.altText.length}`);
    for (const t of content.troubleshooting) if (t.searchTerms.length !== 3) faults.push(`${t.id} terms`);
    expect(faults).toEqual([]);
  });

  it('keeps its references whole and numbers the callouts', () => {
    const chapters = ids(content.chapters);
    const slides = ids(content.slides);
    const topics = ids(content.troubleshooting);
    expect(slides.size).toBe(35);
    expect(content.slides.filter((s) => !chapters.has(s.chapterId)).map((s) => s.id)).toEqual([]);
    expect(content.slides.flatMap((s) => s.troubleshootingTopics ?? []).filter((t) => !topics.has(t))).toEqual([]);
    expect(content.troubleshooting.flatMap((t) => t.slideIds).filter((id) => !slides.has(id))).toEqual([]);
    for (const map of [START_BY_PAGE, START_BY_TAB, START_BY_HELPER]) {
      expect(Object.values(map).filter((id) => !slides.has(id))).toEqual([]);
    }
    const cgt = content.slides.find((s) => s.id === 'prior-year-investigate')!;
    expect(cgt.callouts.map((c) => [c.id, c.number])).toEqual([
      ['prior-year-investigate-callout-1', 1],
      ['prior-year-investigate-callout-2', 2],
      ['prior-year-investigate-callout-3', 3],
    ]);
  });

  it('puts top-bar, tab, menu and troubleshooting targets on the top rail and the rest on the side rail', () => {
    const placement = (slideId: string, n: number) => content.slides.find((s) => s.id === slideId)!.callouts[n].markerPlacement;
    expect(placement('export-ready-state', 0)).toBe('top-rail');
    expect(placement('export-ready-state', 1)).toBe('side-rail');
    expect(placement('troubleshooting-search', 0)).toBe('top-rail');
    expect(placement('save-open-workbook', 0)).toBe('side-rail');
    expect(placement('save-open-workbook', 1)).toBe('top-rail');
  });
});
