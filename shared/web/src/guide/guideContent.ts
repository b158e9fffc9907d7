// The content model of a program's guide and the look-ups the Guide Centre makes into it.
import { defaultMarkerPlacement, type MarkerPlacement } from './calloutLayout.ts';
import { loadGuideManifest, type StageManifestCheck } from './guideManifest.ts';
import type { GuideStageOptions } from './stageTexts.ts';

export type GuideView = 'landing' | 'quick-tour' | 'complete' | 'troubleshooting';

/** Where the user is in the guide. A program whose progress is the walkthrough place
 * (`walkthroughProgress`) also keeps the image's zoom and whether "More detail" is open. */
export interface GuideProgress {
  view: GuideView;
  slideId: string;
  zoom?: number;
  expandedDetail?: boolean;
}

export interface GuideChapter {
  id: string;
  title: string;
  order: number;
  estimatedMinutes: number;
  /** One sentence on what the chapter covers, where a program's guide shows it. */
  summary?: string;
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

/** What the Guide Centre reads of a screenshot at run time. */
export type GuideScreenshotText = Pick<GuideScreenshot, 'id' | 'altText'>;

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
  quickTour?: boolean;
  /** Troubleshooting entries that point here (their questions are found by the slide search). */
  troubleshootingTopics?: string[];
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
  /** The live page "Open this page in the app" opens, with its record selection. */
  page: string;
  navigateOptions?: Record<string, string>;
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
  /** The page link's label and its reason while the program keeps the user where they are
   * (`canOpenPage` answers false). */
  openPageBlocked?: { label: string; reason: string };
}

export interface GuideContentInput {
  contentVersion: string;
  /** The folder of the images and manifest, relative to the app origin, ending in "/". */
  folder: string;
  texts: GuideTexts;
  /** The screenshot stage's words and zoom buttons. */
  stage: GuideStageOptions;
  chapters: GuideChapter[];
  screenshots: GuideScreenshotText[];
  slides: GuideSlideInput[];
  pageEntrySlides: Record<string, string>;
  troubleshooting: GuideTroubleshootingEntry[];
  beforeYouBegin: string[];
  /** Targets whose markers stand on the top rail; the common set when not given. */
  topRailTargets?: Iterable<string>;
  /** The program's own slide search in place of the common one. */
  search?: (content: GuideContent, query: string) => GuideSlide[];
  /** The program's own manifest loader in place of the checked one for `folder` and `contentVersion`. */
  loadManifest?: (fetchFn?: typeof fetch) => Promise<StageManifestCheck>;
}

export interface GuideContent extends Omit<GuideContentInput, 'slides' | 'search' | 'loadManifest'> {
  /** Every slide in walkthrough order (chapter by chapter). */
  slides: GuideSlide[];
  quickTourSlides: GuideSlide[];
  chapterById(id: string): GuideChapter | undefined;
  screenshotById(id: string): GuideScreenshotText | undefined;
  slideById(id: string | undefined): GuideSlide;
  slidesOfChapter(chapterId: string): GuideSlide[];
  pageEntrySlide(page: string): GuideSlide;
  searchSlides(query: string): GuideSlide[];
  searchTroubleshooting(query: string): GuideTroubleshootingEntry[];
  loadManifest(fetchFn?: typeof fetch): Promise<StageManifestCheck>;
}

export function indexOfSlide(slides: GuideSlide[], id: string): number {
  const i = slides.findIndex((s) => s.id === id);
  return i < 0 ? 0 : i;
}

const normalise = (text: string) => text.trim().toLocaleLowerCase('en-ZA');

/** A slide with its callouts numbered and placed on their rails. */
export function withCallouts(slide: GuideSlideInput, topRail: ReadonlySet<string> | undefined): GuideSlide {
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
  const topRail = input.topRailTargets && new Set(input.topRailTargets);
  const slides = input.slides
    .map((s) => withCallouts(s, topRail))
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

  const { search, loadManifest, ...rest } = input;
  const content: GuideContent = {
    ...rest,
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
      if (search) return search(content, query);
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
    loadManifest: (fetchFn) => (loadManifest ? loadManifest(fetchFn) : loadGuideManifest(input.folder, input.contentVersion, fetchFn)),
  };
  return content;
}
