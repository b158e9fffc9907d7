// The guide's registry: chapters, slides with their numbered callouts, screenshots, topics
// and start maps, assembled once for the Guide Centre.
import { defaultMarkerPlacement } from '@tolvar/web/guide/calloutLayout.ts';
import { START_BY_HELPER, START_BY_PAGE, START_BY_TAB, TAX_GUIDE_CHAPTERS, TAX_GUIDE_SCREENSHOTS, TAX_TOP_RAIL_TARGETS } from './taxGuideChapters.ts';
import { TAX_GUIDE_SLIDES } from './taxGuideSlides.ts';
import { TAX_GUIDE_TOPICS } from './taxGuideTopics.ts';
import type { GuideContent, GuideSlide, GuideSlideInput } from './taxGuideTypes.ts';

export function registerGuideSlide(slide: GuideSlideInput): GuideSlide {
  return {
    ...slide,
    callouts: slide.callouts.map((c, i) => ({
      ...c,
      markerPlacement: c.markerPlacement ?? defaultMarkerPlacement(c.targetId, TAX_TOP_RAIL_TARGETS),
      id: `${slide.id}-callout-${i + 1}`,
      number: i + 1,
    })),
  };
}

export const DEFAULT_TAX_GUIDE_CONTENT: GuideContent = {
  chapters: TAX_GUIDE_CHAPTERS,
  slides: TAX_GUIDE_SLIDES.map(registerGuideSlide),
  screenshots: TAX_GUIDE_SCREENSHOTS,
  topics: TAX_GUIDE_TOPICS,
  startByPage: START_BY_PAGE,
  startByTab: START_BY_TAB,
  startByHelper: START_BY_HELPER,
};
