// The shapes of taxdesk's guide: where it was opened from, the remembered place in it, and
// the chapters, slides, screenshots and troubleshooting topics it shows.
import type { GuideCallout, GuideCalloutInput } from '@tolvar/web/guide/guideContent.ts';

export type { GuideCallout, GuideCalloutInput };

export type GuidePage = 'disclaimer' | 'startup' | 'setup' | 'workbook';
export type GuideTab = 'current' | 'deferred' | 'reconciliation' | 'journals' | 'disclosure';
export type GuideHelper = 'assessed-loss' | 'cgt' | 'farming' | 'deferred-workspace';
export type GuideView = 'landing' | 'quick-tour' | 'complete' | 'troubleshooting';

/** Where the guide was opened from, or a live place it leads to. */
export interface GuidePlace {
  page: GuidePage;
  tab?: GuideTab;
  helperWorksheet?: GuideHelper;
  deferredRowId?: string;
}

export interface GuideNavigateOptions {
  tab?: GuideTab;
  helperWorksheet?: GuideHelper;
  deferredRowId?: string;
}

export interface GuideProgress {
  view: GuideView;
  slideId: string;
  zoom: number;
  expandedDetail: boolean;
}

export const DEFAULT_GUIDE_PROGRESS: GuideProgress = { view: 'landing', slideId: '', zoom: 1, expandedDetail: false };

export interface GuideChapter {
  id: string;
  title: string;
  summary: string;
  order: number;
  estimatedMinutes: number;
}

export interface GuideSlideInput {
  id: string;
  chapterId: string;
  screenshotId: string;
  page: GuidePage;
  navigateOptions?: GuideNavigateOptions;
  title: string;
  sentence: string;
  steps: string[];
  whyItMatters: string;
  warning?: string;
  moreDetail?: string;
  expectedResult: string;
  quickTour?: boolean;
  troubleshootingTopics?: string[];
  callouts: GuideCalloutInput[];
}

export interface GuideSlide extends Omit<GuideSlideInput, 'callouts'> {
  callouts: GuideCallout[];
}

export interface GuideScreenshot {
  id: string;
  altText: string;
}

export interface GuideTroubleshootingTopic {
  id: string;
  question: string;
  answer: string;
  slideIds: string[];
  page: GuidePage;
  navigateOptions?: GuideNavigateOptions;
  searchTerms: string[];
}

export interface GuideContent {
  chapters: GuideChapter[];
  slides: GuideSlide[];
  screenshots: GuideScreenshot[];
  topics: GuideTroubleshootingTopic[];
  startByPage: Record<GuidePage, string>;
  startByTab: Record<GuideTab, string>;
  startByHelper: Record<GuideHelper, string>;
}
