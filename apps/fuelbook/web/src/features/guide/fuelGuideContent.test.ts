import { describe, expect, it } from 'vitest';
import { PAGE_IDS } from '../../lib/pages.ts';
import { fuelGuideContent as content, fuelGuideEntrySlide } from './fuelGuideContent.ts';
import { GUIDE_SCENARIOS, GUIDE_SCREENSHOTS } from './fuelGuideScreenshots.ts';

const QUICK_TOUR = [
  'control-workflow', 'company-identity', 'period-create', 'tank-opening', 'asset-dedicated', 'activity-defaults',
  'purchase-tank', 'sheet-generate', 'sheet-return', 'import-start', 'post-success', 'dip-entry', 'dip-accept',
  'balanced', 'attention', 'period-signoff', 'vat-current', 'final-workbook',
];

describe("fuelbook's guide content", () => {
  it('has thirteen chapters of 67 minutes, sixty slides, eighteen in the Quick Tour and 44 screenshots', () => {
    expect(content.chapters.map((c) => c.order)).toEqual(Array.from({ length: 13 }, (_, i) => i + 1));
    expect(content.chapters.reduce((sum, c) => sum + c.estimatedMinutes, 0)).toBe(67);
    expect(content.slides).toHaveLength(60);
    expect(new Set(content.slides.map((s) => s.id)).size).toBe(60);
    expect(content.quickTourSlides.map((s) => s.id)).toEqual(QUICK_TOUR);
    expect(content.screenshots).toHaveLength(44);
    expect(new Set(content.screenshots.map((s) => s.id)).size).toBe(44);
    expect(content.beforeYouBegin).toHaveLength(6);
  });

  it('keeps the walkthrough in chapter order, starting at the welcome and ending at the next period', () => {
    const orders = content.slides.map((s) => content.chapterById(s.chapterId)!.order);
    expect(orders).toEqual([...orders].sort((a, b) => a - b));
    expect(content.slides[0].id).toBe('welcome-guide-centre');
    expect(content.slides.at(-1)!.id).toBe('next-period');
    expect(content.slidesOfChapter('reconciliation').map((s) => s.id)).toEqual(['dip-entry', 'dip-accept', 'tank-week-control', 'balanced', 'shortage', 'shortage-treatment']);
    // The Quick Tour leaves out the one chapter without an essential slide.
    expect(new Set(content.quickTourSlides.map((s) => s.chapterId)).size).toBe(12);
    expect(content.quickTourSlides.some((s) => s.chapterId === 'dashboard-troubleshooting')).toBe(false);
  });

  it('gives each slide three to five steps and one to four callouts on targets its screenshot shows', () => {
    const faults: string[] = [];
    for (const slide of content.slides) {
      const shot = GUIDE_SCREENSHOTS.find((s) => s.id === slide.screenshotId);
      if (!shot) faults.push(`${slide.id}: no screenshot ${slide.screenshotId}`);
      if (slide.steps.length < 3 || slide.steps.length > 5) faults.push(`${slide.id}: ${slide.steps.length} steps`);
      if (slide.callouts.length < 1 || slide.callouts.length > 4) faults.push(`${slide.id}: ${slide.callouts.length} callouts`);
      for (const c of slide.callouts) if (!shot?.targetIds.includes(c.targetId)) faults.push(`${slide.id}: ${c.targetId} not on ${slide.screenshotId}`);
      if (!(PAGE_IDS as readonly string[]).includes(slide.page)) faults.push(`${slide.id}: page ${slide.page}`);
    }
    expect(faults).toEqual([]);
  });

  it('uses every screenshot, each of a page of the window in a known sample state', () => {
    expect(new Set(content.slides.map((s) => s.screenshotId))).toEqual(new Set(GUIDE_SCREENSHOTS.map((s) => s.id)));
    for (const shot of GUIDE_SCREENSHOTS) {
      expect(PAGE_IDS, shot.id).toContain(shot.page);
      expect(GUIDE_SCENARIOS, shot.id).toContain(shot.scenarioId);
    }
  });

  it('places header and guide-control markers on the top rail and the rest on the side rail', () => {
    const placements = (id: string) => content.slideById(id).callouts.map((c) => [c.id, c.number, c.markerPlacement]);
    expect(placements('control-workflow')).toEqual([
      ['control-workflow-callout-1', 1, 'top-rail'],
      ['control-workflow-callout-2', 2, 'side-rail'],
      ['control-workflow-callout-3', 3, 'top-rail'],
    ]);
  });

  it('teaches the 12 litre shortage with the worked example', () => {
    const slide = content.slideById('shortage');
    expect([slide.chapterId, slide.screenshotId, slide.page, slide.title]).toEqual(['reconciliation', 'tank-recon-shortage', 'tanks', 'Understand the 12 litre shortage']);
    expect(slide.sentence).toBe('Worked example: expected closing stock is 1,975 L and measured stock is 1,963 L, so the shortage is 12 L.');
    expect(slide.callouts.map((c) => [c.targetId, c.label])).toEqual([['tank-recon-math', 'Expected close'], ['tank-recon-shortage', '12 L shortage']]);
  });

  it.each(PAGE_IDS.map((page) => [page]))('gives the %s page an entry slide about that page', (page) => {
    const slide = content.pageEntrySlide(page);
    expect(slide.page).toBe(page);
    expect(fuelGuideEntrySlide(page)).toBe(slide);
  });

  it('has seventeen troubleshooting entries whose first related slide opens its page', () => {
    expect(content.troubleshooting).toHaveLength(17);
    const slideIds = new Set(content.slides.map((s) => s.id));
    for (const entry of content.troubleshooting) {
      expect(entry.slideIds.filter((id) => !slideIds.has(id)), entry.id).toEqual([]);
      const first = content.slideById(entry.slideIds[0]);
      expect([entry.page, entry.navigateOptions], entry.id).toEqual([first.page, first.navigateOptions]);
    }
    expect(content.searchTroubleshooting('12').map((e) => e.id)).toContain('shortage');
    expect(content.searchTroubleshooting('')).toHaveLength(17);
  });

  it('searches slides in walkthrough order, trimmed and regardless of case', () => {
    const found = content.searchSlides('  SHORTAGE ');
    expect(found.map((s) => s.id)).toEqual(expect.arrayContaining(['shortage', 'shortage-treatment']));
    expect(found.map((s) => s.id)).toEqual(content.slides.filter((s) => found.includes(s)).map((s) => s.id));
    expect(content.searchSlides('no such words anywhere')).toEqual([]);
    expect(content.searchSlides('   ')).toEqual([]);
  });
});
