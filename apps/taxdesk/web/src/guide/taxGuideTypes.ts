// The shapes of taxdesk's guide: where it was opened from, the remembered place in it, and
// its slides and troubleshooting topics, whose live pages are taxdesk's pages.
import type { GuideChapter, GuideProgress as Progress, GuideSlideInput as SlideInput, GuideTroubleshootingEntry } from '@tolvar/web/guide/guideContent.ts';

export type GuidePage = 'disclaimer' | 'startup' | 'setup' | 'workbook';
export type GuideTab = 'current' | 'deferred' | 'reconciliation' | 'journals' | 'disclosure';
export type GuideHelper = 'assessed-loss' | 'cgt' | 'farming' | 'deferred-workspace';

/** Where the guide was opened from, or a live place it leads to. */
export interface GuidePlace {
  page: GuidePage;
  tab?: GuideTab;
  helperWorksheet?: GuideHelper;
  deferredRowId?: string;
}

export type GuideNavigateOptions = {
  tab?: GuideTab;
  helperWorksheet?: GuideHelper;
  deferredRowId?: string;
};

/** The place in the walkthrough, with the image's zoom and whether "More detail" is open. */
export type GuideProgress = Required<Progress>;

export const DEFAULT_GUIDE_PROGRESS: GuideProgress = { view: 'landing', slideId: '', zoom: 1, expandedDetail: false };

/** Every chapter of taxdesk's guide says what it covers. */
export type TaxGuideChapter = GuideChapter & { summary: string };

export type TaxGuideSlideInput = SlideInput & { page: GuidePage; navigateOptions?: GuideNavigateOptions };

export type TaxGuideTopic = GuideTroubleshootingEntry & { page: GuidePage; navigateOptions?: GuideNavigateOptions };

/** The live place a slide or topic leads to. */
export function placeOf(target: { page: string; navigateOptions?: Record<string, string> }): GuidePlace {
  return { page: target.page as GuidePage, ...((target.navigateOptions ?? {}) as GuideNavigateOptions) };
}
