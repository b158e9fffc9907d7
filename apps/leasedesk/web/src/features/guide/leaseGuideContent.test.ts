import { describe, expect, it } from 'vitest';
import { guideScreenshots, leaseGuideContent as content } from './leaseGuideContent.ts';

describe('lease guide content', () => {
  it('has nine chapters of 34 minutes, 31 slides and a Quick Tour of 12', () => {
    expect(content.chapters).toHaveLength(9);
    expect(content.chapters.reduce((s, c) => s + c.estimatedMinutes, 0)).toBe(34);
    expect(content.slides).toHaveLength(31);
    expect(content.quickTourSlides).toHaveLength(12);
    expect(content.slides.every((s, i, all) => i === 0 || content.chapterById(all[i - 1].chapterId)!.order <= content.chapterById(s.chapterId)!.order)).toBe(true);
  });

  it('points every callout at a target of its screenshot', () => {
    const problems = content.slides.flatMap((s) => {
      const shot = guideScreenshots.find((g) => g.id === s.screenshotId);
      if (!shot) return [`${s.id}: no screenshot ${s.screenshotId}`];
      return s.callouts.filter((c) => !shot.targetIds.includes(c.targetId)).map((c) => `${s.id}: ${c.targetId}`);
    });
    expect(problems).toEqual([]);
  });

  it('uses 27 distinct screenshots, each shown by some slide', () => {
    expect(new Set(guideScreenshots.map((s) => s.id)).size).toBe(27);
    const used = new Set(content.slides.map((s) => s.screenshotId));
    expect(guideScreenshots.filter((s) => !used.has(s.id)).map((s) => s.id)).toEqual([]);
  });

  it('gives three steps to each slide and four to the five longer ones', () => {
    const four = content.slides.filter((s) => s.steps.length === 4).map((s) => s.id);
    expect(four).toEqual(['company-framework-ifrs', 'lease-payment-terms', 'compile-actions', 'output-schedule', 'disclosures-scope']);
    expect(content.slides.filter((s) => s.steps.length !== 3 && s.steps.length !== 4)).toEqual([]);
  });

  it('shows a control warning on all but the eight listed slides', () => {
    expect(content.slides.filter((s) => !s.warning).map((s) => s.id)).toEqual([
      'control-routes', 'company-switcher', 'register-list', 'register-badges', 'readiness-preview', 'disclosures-tab', 'system-audit-entry', 'troubleshooting',
    ]);
    expect(content.slides.filter((s) => s.moreDetail).map((s) => s.id)).toEqual(['lease-contract-period', 'compile-actions', 'readiness-preview', 'output-schedule']);
  });

  it.each([
    ['dashboard', 'register-list'],
    ['detail', 'persona-selector'],
    ['audit', 'system-audit'],
  ])('opens %s on %s', (page, slide) => {
    expect(content.pageEntrySlide(page).id).toBe(slide);
  });

  it('places the lease top-rail targets on the top rail', () => {
    const placement = (slideId: string) => content.slideById(slideId).callouts.map((c) => c.markerPlacement);
    expect(placement('company-switcher')).toEqual(['top-rail', 'top-rail']);
    expect(placement('output-schedule')).toEqual(['top-rail', 'side-rail']);
    expect(placement('register-list')).toEqual(['side-rail', 'side-rail']);
    expect(content.slideById('welcome-guide-centre').callouts[0].id).toBe('welcome-guide-centre-callout-1');
  });

  it('finds a troubleshooting topic by its search terms', () => {
    expect(content.searchTroubleshooting('download').map((t) => t.id)).toEqual(['export-blocked']);
  });
});
