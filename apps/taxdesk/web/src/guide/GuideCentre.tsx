// taxdesk's Guide Centre: the landing page, the quick tour and complete walkthrough over the
// offline screenshots, and the troubleshooting questions. It never reads or changes the
// workbook; the host keeps the overlay and is told of every persisted move.
import { useEffect, useMemo, useState } from 'react';
import { isTypingTarget } from '@tolvar/web/guide/guideKeys.ts';
import './guide.css';
import { GuideLanding } from './GuideLanding.tsx';
import { GuideTroubleshooting } from './GuideTroubleshooting.tsx';
import { GuideWalkthrough } from './GuideWalkthrough.tsx';
import { firstGuideSlideForOrigin } from './guideNavigation.ts';
import { browserGuideStorage, clearGuideState, readGuideState, writeGuideState, type GuideStorage } from './guideState.ts';
import { DEFAULT_TAX_GUIDE_CONTENT } from './taxGuideContent.ts';
import { DEFAULT_GUIDE_PROGRESS, type GuideContent, type GuidePlace, type GuideProgress, type GuideSlide, type GuideView } from './taxGuideTypes.ts';

export interface GuideCentreProps {
  content?: GuideContent;
  origin: GuidePlace;
  initialProgress?: GuideProgress;
  guidePreferenceStorage?: GuideStorage | null;
  assetBasePath?: string;
  fetchFn?: typeof fetch;
  onProgressChange?: (progress: GuideProgress) => void;
  onClose: () => void;
  onReturnToOrigin: () => void;
  onOpenDestination: (slide: GuideSlide, destination: GuidePlace) => void;
}

export interface MoveOptions {
  preserveZoom?: boolean;
  persist?: boolean;
}

export function GuideCentre(props: GuideCentreProps) {
  const content = props.content ?? DEFAULT_TAX_GUIDE_CONTENT;
  const storage = props.guidePreferenceStorage === undefined ? browserGuideStorage() : props.guidePreferenceStorage;
  const initial = props.initialProgress ?? DEFAULT_GUIDE_PROGRESS;
  const originSlide = useMemo(() => firstGuideSlideForOrigin(content.slides, props.origin) ?? content.slides[0], [content, props.origin]);
  const [progress, setProgress] = useState<GuideProgress>(() => ({
    ...initial,
    slideId: content.slides.some((s) => s.id === initial.slideId) ? initial.slideId : originSlide.id,
  }));
  const [resume, setResume] = useState<GuideProgress>(() => readGuideState(storage));

  const tourSlides = content.slides.filter((s) => s.quickTour);
  const listFor = (view: GuideView) => (view === 'quick-tour' && tourSlides.length > 0 ? tourSlides : content.slides);

  const persist = (next: GuideProgress) => {
    writeGuideState(storage, next);
    setResume(next);
    props.onProgressChange?.(next);
  };

  const moveTo = (view: GuideView, slideId: string | undefined, options: MoveOptions = {}) => {
    const list = listFor(view);
    const slide = list.find((s) => s.id === slideId) ?? list[0];
    const next: GuideProgress = {
      view,
      slideId: slide.id,
      zoom: options.preserveZoom ? progress.zoom : 1,
      expandedDetail: options.preserveZoom ? progress.expandedDetail : false,
    };
    setProgress(next);
    if (options.persist !== false) persist(next);
  };

  const update = (patch: Partial<GuideProgress>) => {
    const next = { ...progress, ...patch };
    setProgress(next);
    persist(next);
  };

  const startOver = () => {
    clearGuideState(storage);
    setResume({ ...DEFAULT_GUIDE_PROGRESS });
    moveTo('complete', content.slides[0].id);
  };

  const destinationOf = (page: GuidePlace['page'], options: GuideSlide['navigateOptions']): GuidePlace => ({ page, ...(options ?? {}) });

  useEffect(() => {
    if (progress.view !== 'landing' && progress.view !== 'troubleshooting') return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !e.defaultPrevented && !isTypingTarget(e.target)) props.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const home = () => moveTo('landing', progress.slideId, { preserveZoom: true, persist: false });
  const troubleshooting = () => moveTo('troubleshooting', progress.slideId, { preserveZoom: true, persist: false });

  return (
    <div className="tax-guide" data-testid="tax-guide-centre">
      {progress.view === 'landing' && (
        <GuideLanding
          content={content}
          origin={props.origin}
          originSlide={originSlide}
          resume={content.slides.find((s) => s.id === resume.slideId) ? resume : undefined}
          onMove={moveTo}
          onTroubleshooting={troubleshooting}
          onStartOver={startOver}
          onReturn={props.onReturnToOrigin}
        />
      )}
      {progress.view === 'troubleshooting' && (
        <GuideTroubleshooting
          content={content}
          onShowSlide={(id) => moveTo('complete', id)}
          onOpenDestination={(topic) => {
            const slide = content.slides.find((s) => s.id === topic.slideIds[0]) ?? content.slides[0];
            props.onOpenDestination(slide, destinationOf(topic.page, topic.navigateOptions));
          }}
          onHome={home}
          onClose={props.onClose}
        />
      )}
      {(progress.view === 'quick-tour' || progress.view === 'complete') && (
        <GuideWalkthrough
          content={content}
          view={progress.view}
          slides={listFor(progress.view)}
          progress={progress}
          assetBasePath={props.assetBasePath ?? './guide/tax/'}
          fetchFn={props.fetchFn}
          onMove={moveTo}
          onUpdate={update}
          onOpenDestination={(slide) => props.onOpenDestination(slide, destinationOf(slide.page, slide.navigateOptions))}
          onHome={home}
          onStartOver={startOver}
          onTroubleshooting={troubleshooting}
          onClose={props.onClose}
        />
      )}
    </div>
  );
}

export default GuideCentre;
