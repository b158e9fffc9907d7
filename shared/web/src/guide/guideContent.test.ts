import { describe, expect, it } from 'vitest';
import { createGuideContent, indexOfSlide, type GuideContentInput, type GuideSlideInput } from './guideContent.ts';

const slide = (id: string, chapterId: string, extra: Partial<GuideSlideInput> = {}): GuideSlideInput => ({
  id,
  chapterId,
  screenshotId: 'shot',
  page: 'register',
  title: `Title ${id}`,
  sentence: 'Sentence.',
  steps: ['One'],
  whyItMatters: 'Why.',
  expectedResult: 'Result.',
  quickTour: false,
  callouts: [],
  ...extra,
});

const input: GuideContentInput = {
  contentVersion: '1',
  folder: './guide/test/',
  texts: { eyebrow: '', lead: '', searchLabel: '', newcomerTitle: '', newcomerText: '', quickTourMinutes: '', quickTourText: '', troubleshootingText: '' },
  stage: {
    texts: { loadingManifest: '', manifestFailed: () => '', missingImage: () => '', stageLabel: '', imageLoading: '', imageFailed: '', footnote: () => '' },
  },
  chapters: [
    { id: 'b', title: 'Second', order: 2, estimatedMinutes: 3 },
    { id: 'a', title: 'First', order: 1, estimatedMinutes: 2 },
  ],
  screenshots: [{ id: 'shot', altText: 'Register with Escalation column' }],
  slides: [
    slide('b-one', 'b', { quickTour: true, callouts: [{ targetId: 'header-guide', label: 'Guide', explanation: 'Opens' }, { targetId: 'lease-list', label: 'List', explanation: 'Rows' }] }),
    slide('a-one', 'a', { page: 'editor', sentence: 'Enter the SHORTAGE here.' }),
    slide('a-two', 'a', { quickTour: true }),
  ],
  pageEntrySlides: { register: 'a-two', editor: 'a-one', audit: 'a-one', companies: 'missing' },
  troubleshooting: [{ id: 't', question: 'Why blocked?', answer: 'Because.', slideIds: ['a-one'], page: 'editor', searchTerms: ['twelve 12'] }],
  beforeYouBegin: [],
};
const content = createGuideContent(input);

describe('guide content', () => {
  it('orders slides chapter by chapter, keeping their order within a chapter', () => {
    expect(content.slides.map((s) => s.id)).toEqual(['a-one', 'a-two', 'b-one']);
    expect(content.quickTourSlides.map((s) => s.id)).toEqual(['a-two', 'b-one']);
  });

  it('numbers callouts and places them on their default rails', () => {
    const callouts = content.slideById('b-one').callouts;
    expect(callouts.map((c) => [c.id, c.number, c.markerPlacement])).toEqual([
      ['b-one-callout-1', 1, 'top-rail'],
      ['b-one-callout-2', 2, 'side-rail'],
    ]);
  });

  it.each([undefined, '', 'no-such-slide'])('gives the first slide for the id %j', (id) => {
    expect(content.slideById(id).id).toBe('a-one');
  });

  it.each([
    ['audit', 'Guide page entry is invalid for audit.'],
    ['companies', 'Guide page entry is invalid for companies.'],
    ['nowhere', 'Guide page entry is invalid for nowhere.'],
  ])('refuses a page entry for %s that names a wrong slide', (page, error) => {
    expect(() => content.pageEntrySlide(page)).toThrow(error);
  });

  it('finds the page entry of a page', () => {
    expect(content.pageEntrySlide('editor').id).toBe('a-one');
  });

  it.each([
    ['  shortage ', ['a-one']],
    ['escalation column', ['a-one', 'a-two', 'b-one']],
    ['second', ['b-one']],
    ['   ', []],
  ])('searches slides for %j', (query, ids) => {
    expect(content.searchSlides(query).map((s) => s.id)).toEqual(ids);
  });

  it.each([
    ['12', ['t']],
    ['', ['t']],
    ['nothing', []],
  ])('searches troubleshooting for %j', (query, ids) => {
    expect(content.searchTroubleshooting(query).map((e) => e.id)).toEqual(ids);
  });

  it('gives index 0 for a slide not in the list', () => {
    expect(indexOfSlide(content.quickTourSlides, 'a-one')).toBe(0);
    expect(indexOfSlide(content.quickTourSlides, 'b-one')).toBe(1);
  });

  it('searches with the program’s own search when it gives one, over the whole content', () => {
    const own = createGuideContent({ ...input, search: (all, query) => all.slides.filter((s) => s.chapterId === query) });
    expect(own.searchSlides('b').map((s) => s.id)).toEqual(['b-one']);
    expect(own.searchSlides('').map((s) => s.id)).toEqual([]);
  });

  it('loads the manifest of its folder and content version, or through the program’s own loader', async () => {
    const asked: string[] = [];
    const fetchFn = (async (url: string) => {
      asked.push(url);
      return new Response(JSON.stringify({ schemaVersion: 1, contentVersion: '2' }));
    }) as typeof fetch;
    expect(await content.loadManifest(fetchFn)).toEqual({ ok: false, error: 'Guide screenshot manifest is missing, stale, or unsupported.' });
    expect(asked).toEqual(['./guide/test/manifest.json']);
    const manifest = { screenshots: [] };
    const own = createGuideContent({ ...input, loadManifest: async () => ({ ok: true, manifest }) });
    expect(await own.loadManifest(fetchFn)).toEqual({ ok: true, manifest });
    expect(asked).toHaveLength(1);
  });
});
