// The guide's registry: chapters, slides with their numbered callouts, screenshots, topics
// and start maps, with the words of its home view and screenshot stage, assembled once for
// the Guide Centre.
import { createGuideContent, withCallouts, type GuideSlide, type GuideSlideInput } from '@tolvar/web/guide/guideContent.ts';
import type { GuideStageTexts } from '@tolvar/web/guide/stageTexts.ts';
import { searchGuideSlides } from './guideNavigation.ts';
import { START_BY_PAGE, TAX_GUIDE_CHAPTERS, TAX_GUIDE_SCREENSHOTS, TAX_TOP_RAIL_TARGETS } from './taxGuideChapters.ts';
import { loadTaxGuideManifest } from './taxGuideManifest.ts';
import { TAX_GUIDE_SLIDES } from './taxGuideSlides.ts';
import { TAX_GUIDE_TOPICS } from './taxGuideTopics.ts';

export const TAX_GUIDE_FOLDER = './guide/tax/';

export const TAX_STAGE_TEXTS: GuideStageTexts = {
  loadingManifest: 'Loading the offline screenshot library…',
  manifestFailed: (error) => `${error} The complete written steps remain available.`,
  missingImage: (title) => `The image registered for “${title}” is missing. The complete written steps remain available.`,
  stageLabel: 'Zoomable guide screenshot. After zooming, drag or use the arrow keys to pan.',
  zoomLabel: 'Current image zoom',
  imageLoading: 'Loading high-resolution guide image…',
  imageFailed: 'Image could not load.',
  footnote: (w, h) => `${w} × ${h} offline image. Zoom, then drag or use the arrow keys to pan. The numbered text remains complete without the image.`,
};

/** A slide with its callouts numbered and placed on taxdesk's rails. */
export function registerGuideSlide(slide: GuideSlideInput): GuideSlide {
  return withCallouts(slide, TAX_TOP_RAIL_TARGETS);
}

export const DEFAULT_TAX_GUIDE_CONTENT = createGuideContent({
  // The images' manifest is checked by its own loader, which reads no content version.
  contentVersion: '',
  folder: TAX_GUIDE_FOLDER,
  texts: {
    eyebrow: 'Tolvar Taxdesk',
    lead: 'Learn the complete workflow through real application screenshots with clearly fictional sample data. Guide activity never changes your Tax workbook.',
    searchLabel: 'Search the Income Tax Guide Centre',
    newcomerTitle: '',
    newcomerText: '',
    quickTourMinutes: 'About 5 minutes',
    quickTourText: 'The essential current tax, deferred tax, review, output, and year-roll workflow.',
    troubleshootingText: 'Find why inputs, review warnings, save, export, or roll-forward needs attention.',
  },
  stage: { texts: TAX_STAGE_TEXTS, boundedZoomButtons: true },
  chapters: TAX_GUIDE_CHAPTERS,
  screenshots: TAX_GUIDE_SCREENSHOTS,
  slides: TAX_GUIDE_SLIDES,
  pageEntrySlides: START_BY_PAGE,
  troubleshooting: TAX_GUIDE_TOPICS,
  beforeYouBegin: [],
  topRailTargets: TAX_TOP_RAIL_TARGETS,
  search: searchGuideSlides,
  loadManifest: (fetchFn) => loadTaxGuideManifest(TAX_GUIDE_FOLDER, fetchFn),
});
