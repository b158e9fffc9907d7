// The lease guide over the page (loaded on first use) and its bar while it is parked.
import { lazy } from 'react';
import type { GuideProgress, GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import { GuideLoading, ParkedGuideBar as SharedParkedGuideBar, type GuideVisit } from '@tolvar/web/guide/guideVisit.tsx';
import type { GuideOrigin } from './guideNavigation.ts';

const LeaseGuideCentre = lazy(() => import('./LeaseGuideCentre.tsx'));

export type GuideOverlay = GuideVisit<GuideOrigin>;

export const GUIDE_OVERLAY_CLASS = 'absolute inset-0 z-50 bg-paper text-ink dark:bg-slate-950 dark:text-slate-100';

export const guideLoading = (
  <GuideLoading text="Loading Guide Centre…" className="flex h-full items-center justify-center" guideTarget="guide-loading" />
);

interface LayerProps {
  overlay: GuideOverlay;
  onProgressChange(progress: GuideProgress): void;
  onClose(): void;
  canOpenPage(slide: GuideSlide): boolean;
  onOpenPage(slide: GuideSlide): void;
}

export function LeaseGuide({ overlay, ...handlers }: LayerProps) {
  return <LeaseGuideCentre originPage={overlay.origin.page} initialProgress={overlay.progress} {...handlers} />;
}

export function ParkedGuideBar({ onReturn }: { onReturn(): void }) {
  return (
    <SharedParkedGuideBar
      text="Guide parked — continue on this page, then return to the walkthrough."
      onReturn={onReturn}
      className="flex items-center justify-between gap-4 border-b border-gray-200 bg-surface px-6 py-2 text-sm dark:border-slate-700 dark:bg-slate-900"
      buttonClassName="ldk-btn-ghost"
      guideTarget="guide-return"
    />
  );
}
