// The start slide for the place the guide was opened from, and the slide search.
import { describe, expect, it } from 'vitest';
import { firstGuideSlideForOrigin, searchGuideSlides } from './guideNavigation.ts';
import { DEFAULT_TAX_GUIDE_CONTENT as content, registerGuideSlide } from './taxGuideContent.ts';
import type { GuidePlace, TaxGuideSlideInput } from './taxGuideTypes.ts';

const slide = (id: string, page: TaxGuideSlideInput['page'], navigateOptions?: TaxGuideSlideInput['navigateOptions']) =>
  registerGuideSlide({ id, chapterId: 'c', screenshotId: 's', page, navigateOptions, title: id, sentence: '', steps: [], whyItMatters: '', expectedResult: '', callouts: [] });

describe('firstGuideSlideForOrigin', () => {
  it.each<[string, GuidePlace, string]>([
    ['disclaimer page', { page: 'disclaimer' }, 'professional-judgement'],
    ['startup page', { page: 'startup' }, 'startup-open-saved'],
    ['setup page', { page: 'setup' }, 'setup-identity'],
    ['workbook without a tab', { page: 'workbook' }, 'current-summary-metrics'],
    ['Deferred Tax tab', { page: 'workbook', tab: 'deferred' }, 'deferred-overview'],
    ['Journals tab', { page: 'workbook', tab: 'journals' }, 'journal-current'],
    ['CGT worksheet', { page: 'workbook', tab: 'current', helperWorksheet: 'cgt' }, 'cgt-inputs'],
    ['assessed-loss section', { page: 'workbook', tab: 'current', helperWorksheet: 'assessed-loss' }, 'assessed-loss-calculation'],
    ['deferred workspace with a row', { page: 'workbook', tab: 'deferred', helperWorksheet: 'deferred-workspace', deferredRowId: 'tax-guide-dt-manual' }, 'deferred-measured-row'],
  ])('%s', (_name, origin, expected) => {
    expect(firstGuideSlideForOrigin(content.slides, origin)?.id).toBe(expected);
  });

  it('scores by page, tab and row when the start maps name no slide that exists', () => {
    const slides = [
      slide('setup-only', 'setup'),
      slide('deferred-no-row', 'workbook', { tab: 'deferred' }),
      slide('deferred-other-row', 'workbook', { tab: 'deferred', deferredRowId: 'other' }),
      slide('deferred-row-r', 'workbook', { tab: 'deferred', deferredRowId: 'r' }),
      slide('current', 'workbook', { tab: 'current' }),
    ];
    expect(firstGuideSlideForOrigin(slides, { page: 'workbook', tab: 'deferred', deferredRowId: 'r' })?.id).toBe('deferred-row-r');
    expect(firstGuideSlideForOrigin(slides.filter((s) => s.id !== 'deferred-row-r'), { page: 'workbook', tab: 'deferred', deferredRowId: 'r' })?.id).toBe('deferred-no-row');
    // Equal scores go to the earlier slide; a different tab is excluded.
    expect(firstGuideSlideForOrigin(slides, { page: 'workbook', tab: 'journals' })).toBeUndefined();
    expect(firstGuideSlideForOrigin(slides, { page: 'workbook' })?.id).toBe('deferred-no-row');
    expect(firstGuideSlideForOrigin(slides, { page: 'startup' })).toBeUndefined();
  });
});

describe('searchGuideSlides', () => {
  it('returns every slide for an empty query and keeps the walkthrough order', () => {
    expect(searchGuideSlides(content, '   ')).toHaveLength(35);
    const order = content.slides.map((s) => s.id);
    const found = searchGuideSlides(content, 'deferred').map((s) => order.indexOf(s.id));
    expect(found).toEqual([...found].sort((a, b) => a - b));
  });

  it('matches case-insensitively in callouts, chapter summaries and through troubleshooting topics', () => {
    expect(searchGuideSlides(content, 'UNREADABLE FILES').map((s) => s.id)).toEqual(['startup-open-saved']);
    expect(searchGuideSlides(content, 'valid tax rate').map((s) => s.id)).toEqual(['setup-identity']);
    // "dirty banner" is only a search term of the compiled-figures topic.
    expect(searchGuideSlides(content, 'dirty banner').map((s) => s.id)).toEqual(['current-summary-metrics', 'disclosure-agreement', 'export-ready-state']);
    const exportHits = searchGuideSlides(content, 'export').map((s) => s.id);
    expect(exportHits).toEqual(expect.arrayContaining(['export-with-warnings', 'export-ready-state', 'reconciliation-warnings', 'final-review-checklist']));
    expect(searchGuideSlides(content, 'no such phrase at all')).toEqual([]);
  });

  it('finds troubleshooting topics by question, answer or search term', () => {
    expect(content.searchTroubleshooting('')).toHaveLength(17);
    expect(content.searchTroubleshooting('ETR').map((t) => t.id)).toEqual(['unusual-effective-rate']);
    expect(content.searchTroubleshooting('save').map((t) => t.id)).toContain('save-failed');
  });
});
