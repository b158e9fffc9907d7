// fuelbook's guide: a starter walkthrough of the first screens (the welcome page, the
// dashboard and the tanks), read from the folder of its offline screenshots.
import { createGuideContent, type GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import type { GuideStageTexts } from '@tolvar/web/guide/stageTexts.ts';

export const GUIDE_FOLDER = './guide/diesel/';

const STAGE_TEXTS: GuideStageTexts = {
  loadingManifest: 'Loading screenshot manifest…',
  manifestFailed: () => 'The offline screenshot manifest could not be loaded. The complete written steps and callout explanations remain available.',
  missingImage: (title) => `The guide image for “${title}” is missing. You can still use the complete written steps on this slide.`,
  stageLabel: 'Zoomable guide screenshot. Use the arrow keys to pan after zooming.',
  imageLoading: 'Loading guide image…',
  imageFailed: 'Image could not load',
  footnote: (w, h) => `${w} × ${h} offline guide image. Numbered explanations below remain complete without the hotspots.`,
};

export const fuelGuideContent = createGuideContent({
  contentVersion: '2026.12.16.1',
  folder: GUIDE_FOLDER,
  texts: {
    eyebrow: 'Tolvar Fuelbook',
    lead: 'Walk through the diesel logbook one screen at a time, or open the page a slide shows.',
    searchLabel: 'Search the Fuelbook guide',
    newcomerTitle: 'New to the diesel logbook?',
    newcomerText: 'Start with the Quick Tour: where the claim stands, and where the tanks are kept.',
    quickTourMinutes: 'About 3 minutes',
    quickTourText: 'The dashboard and the tanks, in order.',
    troubleshootingText: 'Why a figure is empty or a step is blocked.',
  },
  stage: { texts: STAGE_TEXTS },
  chapters: [{ id: 'start', title: 'Start with the logbook', order: 1, estimatedMinutes: 3 }],
  screenshots: [
    { id: 'welcome', altText: 'How the diesel refund claim works, with the getting-started checklist.' },
    { id: 'dashboard', altText: 'Dashboard of the selected claim period with its next action and stages.' },
    { id: 'tanks', altText: 'Diesel tanks with their balances and weekly reconciliation.' },
  ],
  slides: [
    {
      id: 'welcome-steps', chapterId: 'start', screenshotId: 'welcome', page: 'welcome',
      title: 'The eight-step workflow', sentence: 'The welcome page lists the steps from company details to the final evidence workbook.',
      steps: ['Read the eight steps in order.', 'Use the checklist to open the next step.'],
      whyItMatters: 'Each step rests on the one before it: a claim is only as good as its earliest record.',
      expectedResult: 'You know which step comes next.',
      callouts: [{ targetId: 'welcome-guide', label: 'Guide Centre', explanation: 'Opens this guide again.' }],
    },
    {
      id: 'dashboard-next', chapterId: 'start', screenshotId: 'dashboard', page: 'dashboard', quickTour: true,
      title: 'The next action', sentence: 'The dashboard names the one thing to do next for the selected claim period.',
      steps: ['Select a claim period in the header.', 'Follow the primary next action.'],
      whyItMatters: 'Claim figures stay empty until one exact period is selected.',
      expectedResult: 'The next action opens the page that needs you.',
      callouts: [
        { targetId: 'dashboard-next-action', label: 'Primary next action', explanation: 'The first step the claim still needs.' },
        { targetId: 'dashboard-workflow', label: 'Stages', explanation: 'The nine stages of the selected period.' },
      ],
    },
    {
      id: 'tanks-register', chapterId: 'start', screenshotId: 'tanks', page: 'tanks', quickTour: true,
      title: 'Your tanks', sentence: 'Each controlled tank has a short code, an opening dip and its own litre ledger.',
      steps: ['Add each bulk tank with its current dip.', 'Accept each week\'s physical closing dip.'],
      whyItMatters: 'The claim point is the controlled tank exit.',
      expectedResult: 'Every tank shows its balance.',
      callouts: [{ targetId: 'tanks-list', label: 'Tanks', explanation: 'The tanks of this company.' }],
    },
  ],
  pageEntrySlides: { welcome: 'welcome-steps', dashboard: 'dashboard-next', tanks: 'tanks-register' },
  troubleshooting: [
    {
      id: 'empty-figures', question: 'Why are the claim figures empty?',
      answer: 'No claim period is selected. Create or select one with Manage periods.',
      slideIds: ['dashboard-next'], page: 'dashboard', searchTerms: ['period', 'empty', 'figures'],
    },
  ],
  beforeYouBegin: ['The company\'s VAT number', 'The current dip of each bulk tank'],
});

/** Where the guide starts for a page: its own entry slide, or the dashboard's for a page without one. */
export function fuelGuideEntrySlide(page: string): GuideSlide {
  const own = fuelGuideContent.slides.some((slide) => slide.page === page);
  return fuelGuideContent.pageEntrySlide(own ? page : 'dashboard');
}
