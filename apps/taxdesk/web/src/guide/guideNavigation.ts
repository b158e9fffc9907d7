// Which slide fits the place the guide was opened from, and which slides match a search.
import type { GuideContent, GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import { START_BY_HELPER, START_BY_PAGE, START_BY_TAB } from './taxGuideChapters.ts';
import type { GuidePlace } from './taxGuideTypes.ts';

function preferredSlideId(origin: GuidePlace): string | undefined {
  if (origin.helperWorksheet) return START_BY_HELPER[origin.helperWorksheet];
  if (origin.page === 'workbook' && origin.tab) return START_BY_TAB[origin.tab];
  return START_BY_PAGE[origin.page];
}

function score(slide: GuideSlide, origin: GuidePlace): number {
  if (slide.page !== origin.page) return -1;
  const to = slide.navigateOptions ?? {};
  let total = 1;
  if (origin.tab) {
    if (to.tab && to.tab !== origin.tab) return -1;
    if (to.tab === origin.tab) total += 3;
  }
  if (origin.helperWorksheet) {
    if (to.helperWorksheet && to.helperWorksheet !== origin.helperWorksheet) return -1;
    if (to.helperWorksheet === origin.helperWorksheet) total += 6;
  }
  if (origin.deferredRowId) {
    if (to.deferredRowId && to.deferredRowId !== origin.deferredRowId) return -1;
    if (to.deferredRowId === origin.deferredRowId) total += 8;
  }
  return total;
}

/** The slide that explains the place the guide was opened from, or undefined when none fits. */
export function firstGuideSlideForOrigin(slides: GuideSlide[], origin: GuidePlace): GuideSlide | undefined {
  const preferred = preferredSlideId(origin);
  const named = preferred ? slides.find((s) => s.id === preferred) : undefined;
  if (named) return named;
  let best: GuideSlide | undefined;
  let bestScore = -1;
  for (const slide of slides) {
    const s = score(slide, origin);
    if (s > bestScore) {
      best = slide;
      bestScore = s;
    }
  }
  return best;
}

const lower = (text: string) => text.toLocaleLowerCase('en-ZA');

/** The slides a query matches, in walkthrough order; every slide for an empty query. */
export function searchGuideSlides(content: GuideContent, query: string): GuideSlide[] {
  const q = lower(query.trim());
  if (!q) return content.slides;
  const fromTopics = new Set(content.searchTroubleshooting(query).flatMap((t) => t.slideIds));
  const chapters = new Map(content.chapters.map((c) => [c.id, c]));
  return content.slides.filter((s) => {
    if (fromTopics.has(s.id)) return true;
    const chapter = chapters.get(s.chapterId);
    const text = [
      s.title,
      s.sentence,
      ...s.steps,
      s.whyItMatters,
      s.expectedResult,
      s.warning ?? '',
      s.moreDetail ?? '',
      chapter?.title ?? '',
      chapter?.summary ?? '',
      ...(s.troubleshootingTopics ?? []),
      ...s.callouts.flatMap((c) => [c.label, c.explanation]),
    ].join(' ');
    return lower(text).includes(q);
  });
}
