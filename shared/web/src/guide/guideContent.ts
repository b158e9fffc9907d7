// The content model of a program's guide and the look-ups the Guide Centre makes into it.
import { defaultMarkerPlacement, type MarkerPlacement } from './calloutLayout.ts';

export type GuideView = 'landing' | 'quick-tour' | 'complete' | 'troubleshooting';

export interface GuideProgress {
  view: GuideView;
  slideId: string;
}

export interface GuideChapter {
  id: string;
  title: string;
  order: number;
  estimatedMinutes: number;
}

export interface GuideScreenshot {
  id: string;
  page: string;
  altText: string;
  scenarioId: string;
  captureState?: string;
  navigateOptions?: Record<string, string>;
  targetIds: string[];
  expectedVisibleText: string[];
}

export interface GuideCalloutInput {
  targetId: string;
  label: string;
  explanation: string;
  markerPlacement?: MarkerPlacement;
}

export interface GuideCallout extends Required<GuideCalloutInput> {
  id: string;
  number: number;
}

export interface GuideSlideInput {
  id: string;
  chapterId: string;
  screenshotId: string;
  page: string;
  navigateOptions?: Record<string, string>;
  title: string;
  sentence: string;
  steps: string[];
  whyItMatters: string;
  warning?: string;
  expectedResult: string;
  moreDetail?: string;
  quickTour: boolean;
  callouts: GuideCalloutInput[];
}

export interface GuideSlide extends Omit<GuideSlideInput, 'callouts'> {
  callouts: GuideCallout[];
}

/** What the screenshot stage reads of a slide. */
export type GuideStageSlide = Pick<GuideSlide, 'screenshotId' | 'title' | 'callouts'>;

export interface GuideTroubleshootingEntry {
  id: string;
  question: string;
  answer: string;
  slideIds: string[];
  page: string;
  searchTerms: string[];
}

/** The texts of the home view that differ between programs. */
export interface GuideTexts {
  eyebrow: string;
  lead: string;
  searchLabel: string;
  newcomerTitle: string;
  newcomerText: string;
  quickTourMinutes: string;
  quickTourText: string;
  troubleshootingText: string;
}

export interface GuideContentInput {
  contentVersion: string;
  /** The folder of the images and manifest, relative to the app origin, ending in "/". */
  folder: string;
  texts: GuideTexts;
  chapters: GuideChapter[];
  screenshots: GuideScreenshot[];
  slides: GuideSlideInput[];
  pageEntrySlides: Record<string, string>;
  troubleshooting: GuideTroubleshootingEntry[];
  beforeYouBegin: string[];
  /** Targets whose markers stand on the top rail; the common set when not given. */
  topRailTargets?: string[];
}

export interface GuideContent extends Omit<GuideContentInput, 'slides'> {
  /** Every slide in walkthrough order (chapter by chapter). */
  slides: GuideSlide[];
  quickTourSlides: GuideSlide[];
  chapterById(id: string): GuideChapter | undefined;
  screenshotById(id: string): GuideScreenshot | undefined;
  slideById(id: string | undefined): GuideSlide;
  slidesOfChapter(chapterId: string): GuideSlide[];
  pageEntrySlide(page: string): GuideSlide;
  searchSlides(query: string): GuideSlide[];
  searchTroubleshooting(query: string): GuideTroubleshootingEntry[];
}

export function indexOfSlide(slides: GuideSlide[], id: string): number {
  const i = slides.findIndex((s) => s.id === id);
  return i < 0 ? 0 : i;
}

const normalise = (text: string) => text.trim().toLocaleLowerCase('en-ZA');

function withCallouts(slide: GuideSlideInput, topRail: ReadonlySet<string> | undefined): GuideSlide {
  return {
    ...slide,
    callouts: slide.callouts.map((c, i) => ({
      ...c,
      markerPlacement: c.markerPlacement ?? defaultMarkerPlacement(c.targetId, topRail),
      id: `${slide.id}-callout-${i + 1}`,
      number: i + 1,
    })),
  };
}

export function createGuideContent(input: GuideContentInput): GuideContent {
  const chapters = [...input.chapters].sort((a, b) => a.order - b.order);
  const chapterOrder = new Map(chapters.map((c) => [c.id, c.order]));
  const slides = input.slides
    .map((s) => withCallouts(s, input.topRailTargets && new Set(input.topRailTargets)))
    .map((s, i) => ({ s, i }))
    .sort((a, b) => (chapterOrder.get(a.s.chapterId) ?? 0) - (chapterOrder.get(b.s.chapterId) ?? 0) || a.i - b.i)
    .map(({ s }) => s);
  const slideMap = new Map(slides.map((s) => [s.id, s]));
  const chapterMap = new Map(chapters.map((c) => [c.id, c]));
  const screenshotMap = new Map(input.screenshots.map((s) => [s.id, s]));
  const quickTourSlides = slides.filter((s) => s.quickTour);

  const haystack = (s: GuideSlide) =>
    [
      s.id,
      s.title,
      s.sentence,
      ...s.steps,
      s.whyItMatters,
      s.warning ?? '',
      s.expectedResult,
      s.moreDetail ?? '',
      chapterMap.get(s.chapterId)?.title ?? '',
      screenshotMap.get(s.screenshotId)?.altText ?? '',
    ]
      .join(' ')
      .toLocaleLowerCase('en-ZA');

  return {
    ...input,
    chapters,
    slides,
    quickTourSlides,
    chapterById: (id) => chapterMap.get(id),
    screenshotById: (id) => screenshotMap.get(id),
    slideById: (id) => (id && slideMap.get(id)) || slides[0],
    slidesOfChapter: (chapterId) => slides.filter((s) => s.chapterId === chapterId),
    pageEntrySlide(page) {
      const slide = slideMap.get(input.pageEntrySlides[page] ?? '');
      if (!slide || slide.page !== page) throw new Error(`Guide page entry is invalid for ${page}.`);
      return slide;
    },
    searchSlides(query) {
      const q = normalise(query);
      return q ? slides.filter((s) => haystack(s).includes(q)) : [];
    },
    searchTroubleshooting(query) {
      const q = normalise(query);
      if (!q) return input.troubleshooting;
      return input.troubleshooting.filter((e) =>
        [e.question, e.answer, ...e.searchTerms].join(' ').toLocaleLowerCase('en-ZA').includes(q),
      );
    },
  };
}
