// fuelbook's guide: thirteen chapters of slides over offline screenshots of the fictional
// Tolvar Demo Orchard Farm, the Quick Tour, the troubleshooting answers and the page entries,
// read from the folder of its screenshots and their manifest.
import { createGuideContent, type GuideSlide, type GuideSlideInput } from '@tolvar/web/guide/guideContent.ts';
import type { GuideStageTexts } from '@tolvar/web/guide/stageTexts.ts';
import { BEFORE_YOU_BEGIN, FUEL_GUIDE_CONTENT_VERSION, GUIDE_CHAPTERS, PAGE_ENTRY_SLIDES } from './fuelGuideChapters.ts';
import { GUIDE_SCREENSHOTS } from './fuelGuideScreenshots.ts';
import { REVIEW_SLIDES } from './fuelGuideSlidesReview.ts';
import { SETUP_SLIDES } from './fuelGuideSlidesSetup.ts';
import { SHEET_SLIDES } from './fuelGuideSlidesSheets.ts';
import { troubleshootingEntries } from './fuelGuideTroubleshooting.ts';

export const GUIDE_FOLDER = './guide/diesel/';

const STAGE_TEXTS: GuideStageTexts = {
  loadingManifest: 'Loading screenshot manifest…',
  manifestFailed: () => 'The offline screenshot manifest could not be loaded. The complete written steps and callout explanations remain available.',
  missingImage: (title) => `The guide asset for “${title}” is missing. You can still use the complete written steps on this slide.`,
  stageLabel: 'Zoomable guide screenshot. Use the arrow keys to pan after zooming.',
  imageLoading: 'Loading high-resolution guide image…',
  imageFailed: 'Image could not load',
  footnote: (w, h) => `${w} × ${h} offline guide image. Use zoom, then drag to pan. Numbered explanations below remain complete without the hotspots.`,
};

const SLIDES: GuideSlideInput[] = [...SETUP_SLIDES, ...SHEET_SLIDES, ...REVIEW_SLIDES];

function pageOfSlide(slideId: string): Pick<GuideSlideInput, 'page' | 'navigateOptions'> {
  const slide = SLIDES.find((s) => s.id === slideId);
  if (!slide) throw new Error(`Guide troubleshooting names an unknown slide ${slideId}.`);
  return slide;
}

export const fuelGuideContent = createGuideContent({
  contentVersion: FUEL_GUIDE_CONTENT_VERSION,
  folder: GUIDE_FOLDER,
  texts: {
    eyebrow: 'Tolvar Fuelbook',
    lead: 'Learn the diesel-claim workflow from the beginning through fictional sample screenshots. Opening or reading the guide never changes your client work.',
    searchLabel: 'Search the Diesel Guide Centre',
    newcomerTitle: 'New to diesel claims?',
    newcomerText: 'Start with the Complete Walkthrough. It explains the terms, follows every litre from purchase to final evidence, and keeps sample data clearly separate from the details you must enter.',
    quickTourMinutes: 'About 15 minutes',
    quickTourText: 'A shorter route through setup, weekly work, reconciliation, review, VAT201, and final evidence.',
    troubleshootingText: 'Find why posting, sign-off, VAT201, reconciliation, or export is blocked.',
  },
  stage: { texts: STAGE_TEXTS },
  chapters: GUIDE_CHAPTERS,
  screenshots: GUIDE_SCREENSHOTS,
  slides: SLIDES,
  pageEntrySlides: PAGE_ENTRY_SLIDES,
  troubleshooting: troubleshootingEntries(pageOfSlide),
  beforeYouBegin: BEFORE_YOU_BEGIN,
});

/** Where "Help for this page" and a guide opened from a page start: that page's entry slide. */
export function fuelGuideEntrySlide(page: string): GuideSlide {
  return fuelGuideContent.pageEntrySlide(page in PAGE_ENTRY_SLIDES ? page : 'dashboard');
}
