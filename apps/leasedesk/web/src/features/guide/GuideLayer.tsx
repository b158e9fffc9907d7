// The guide over the page: loaded on first use, or parked as a bar while the user looks at a page.
import { lazy, Suspense } from 'react';
import type { GuideProgress, GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import type { GuideOrigin } from './guideNavigation.ts';

const LeaseGuideCentre = lazy(() => import('./LeaseGuideCentre.tsx'));

export interface GuideOverlay {
  status: 'open' | 'parked';
  origin: GuideOrigin;
  progress: GuideProgress;
}

interface LayerProps {
  overlay: GuideOverlay;
  onProgressChange(progress: GuideProgress): void;
  onClose(): void;
  canOpenPage(slide: GuideSlide): boolean;
  onOpenPage(slide: GuideSlide): void;
}

export function GuideLayer({ overlay, ...handlers }: LayerProps) {
  return (
    <div className="absolute inset-0 z-50 bg-paper text-ink dark:bg-slate-950 dark:text-slate-100">
      <Suspense
        fallback={
          <div className="flex h-full items-center justify-center" data-guide-target="guide-loading">
            Loading Guide Centre…
          </div>
        }
      >
        <LeaseGuideCentre originPage={overlay.origin.page} initialProgress={overlay.progress} {...handlers} />
      </Suspense>
    </div>
  );
}

export function ParkedGuideBar({ onReturn }: { onReturn(): void }) {
  return (
    <div className="flex items-center justify-between gap-4 border-b border-gray-200 bg-surface px-6 py-2 text-sm dark:border-slate-700 dark:bg-slate-900" data-guide-target="guide-return">
      <span>Guide parked — continue on this page, then return to the walkthrough.</span>
      <button type="button" className="ldk-btn-ghost" onClick={onReturn}>
        Back to guide
      </button>
    </div>
  );
}
