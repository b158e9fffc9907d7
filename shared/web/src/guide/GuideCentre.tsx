// The in-app guide: home view, slide viewer (walkthrough and Quick Tour) and troubleshooting.
// It keeps no storage of its own; the host keeps the progress it reports. A program may
// draw any of the three views itself; the moves between them stay here.
import { useEffect, useState } from 'react';
import type { GuideContent, GuideProgress, GuideSlide, GuideTroubleshootingEntry, GuideView } from './guideContent.ts';
import { isTypingTarget } from './guideKeys.ts';
import { GuideLanding, type GuideLandingProps } from './GuideLanding.tsx';
import { GuideSlideViewer, type GuideSlideViewerProps } from './GuideSlideViewer.tsx';
import { GuideTroubleshooting, type GuideTroubleshootingProps } from './GuideTroubleshooting.tsx';

export interface GuideCentreProps {
  content: GuideContent;
  originPage: string;
  /** The slide for the place the guide was opened from; the origin page's entry slide when not given. */
  entrySlide?: GuideSlide;
  initialProgress?: GuideProgress;
  /** The progress is the place in the walkthrough with its zoom and "More detail": moves to the
   * home or troubleshooting view keep it and are not reported, and every other move starts the
   * slide at 100% with the detail closed. Otherwise every change of view or slide is reported. */
  walkthroughProgress?: boolean;
  /** The place remembered from an earlier visit, offered on the home view where the program shows it. */
  savedProgress?: GuideProgress;
  onProgressChange?: (progress: GuideProgress) => void;
  /** Called when the user starts over, before the Complete Walkthrough opens at its first slide. */
  onStartOver?: () => void;
  onClose: () => void;
  /** Opens a slide's live page, or that of a troubleshooting entry when one is given. */
  onOpenPage: (slide: GuideSlide, entry?: GuideTroubleshootingEntry) => void;
  /** Whether the slide's live page may be opened now; always when not given. */
  canOpenPage?: (slide: GuideSlide) => boolean;
  fetchFn?: typeof fetch;
  /** A program's own views in place of the common ones. */
  Landing?: (props: GuideLandingProps) => JSX.Element;
  Troubleshooting?: (props: GuideTroubleshootingProps) => JSX.Element;
  SlideViewer?: (props: GuideSlideViewerProps) => JSX.Element;
  /** The class and test id of the guide's frame. */
  className?: string;
  testId?: string;
}

interface MoveOptions {
  /** Keep the zoom and "More detail" of the walkthrough progress. */
  keepStage?: boolean;
  /** Report the new progress (the default). */
  report?: boolean;
}

export function GuideCentre(props: GuideCentreProps) {
  const { content } = props;
  const entrySlide = () => props.entrySlide ?? content.pageEntrySlide(props.originPage);
  const [progress, setProgress] = useState<GuideProgress>(() => {
    const initial = props.initialProgress;
    const view = initial?.view ?? 'landing';
    // A remembered id the content no longer has falls back to the first slide.
    let start = initial?.slideId ? content.slideById(initial.slideId) : entrySlide();
    if (view === 'quick-tour' && !start.quickTour) start = content.quickTourSlides[0] ?? start;
    return withStage(props, { view, slideId: start.id }, initial);
  });
  const slide = content.slideById(progress.slideId);

  const move = (view: GuideView, slideId: string = progress.slideId, options: MoveOptions = {}) => {
    let target = content.slideById(slideId);
    if (view === 'quick-tour' && !target.quickTour) target = content.quickTourSlides[0] ?? target;
    const next = withStage(props, { view, slideId: target.id }, options.keepStage ? progress : undefined);
    setProgress(next);
    if (options.report !== false) props.onProgressChange?.(next);
  };

  const startRoute = (route: 'complete' | 'quick-tour', slideId?: string, options?: { keepStage?: boolean }) => {
    const first = route === 'quick-tour' ? content.quickTourSlides[0] : content.slides[0];
    move(route, slideId ?? first?.id, options);
  };

  // The home and troubleshooting views leave the walkthrough place as it is.
  const aside = (view: 'landing' | 'troubleshooting') =>
    move(view, progress.slideId, props.walkthroughProgress ? { keepStage: true, report: false } : {});

  const startOver = () => {
    props.onStartOver?.();
    startRoute('complete', content.slides[0]?.id);
  };

  useEffect(() => {
    if (progress.view !== 'landing' && progress.view !== 'troubleshooting') return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !e.defaultPrevented && !isTypingTarget(e.target)) props.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const Landing = props.Landing ?? GuideLanding;
  const Troubleshooting = props.Troubleshooting ?? GuideTroubleshooting;
  const SlideViewer = props.SlideViewer ?? GuideSlideViewer;
  const canOpen = (target: GuideSlide) => (props.canOpenPage ? props.canOpenPage(target) : true);
  const view = progress.view;
  return (
    <div className={props.className ?? 'h-full overflow-auto bg-paper text-ink'} data-testid={props.testId ?? 'guide-centre'}>
      {view === 'landing' && (
        <Landing
          content={content}
          originPage={props.originPage}
          entrySlide={entrySlide()}
          savedProgress={props.savedProgress}
          onStart={startRoute}
          onStartOver={startOver}
          onTroubleshooting={() => aside('troubleshooting')}
          onClose={props.onClose}
        />
      )}
      {view === 'troubleshooting' && (
        <Troubleshooting
          content={content}
          onShowSlide={(id) => startRoute('complete', id)}
          onOpenPage={props.onOpenPage}
          canOpenPage={canOpen}
          onHome={() => aside('landing')}
          onClose={props.onClose}
        />
      )}
      {(view === 'complete' || view === 'quick-tour') && (
        <SlideViewer
          content={content}
          route={view}
          slides={view === 'quick-tour' && content.quickTourSlides.length > 0 ? content.quickTourSlides : content.slides}
          slide={slide}
          progress={progress}
          onSlide={(id) => move(view, id)}
          onStart={startRoute}
          onUpdate={(patch) => {
            const next = { ...progress, ...patch };
            setProgress(next);
            props.onProgressChange?.(next);
          }}
          onOpenPage={props.onOpenPage}
          canOpenPage={canOpen}
          onHome={() => aside('landing')}
          onStartOver={startOver}
          onTroubleshooting={() => aside('troubleshooting')}
          onClose={props.onClose}
          fetchFn={props.fetchFn}
        />
      )}
    </div>
  );
}

// A walkthrough progress carries its zoom and detail: kept from `from`, else 100% and closed.
function withStage(props: Pick<GuideCentreProps, 'walkthroughProgress'>, place: GuideProgress, from?: GuideProgress): GuideProgress {
  if (!props.walkthroughProgress) return place;
  return { ...place, zoom: from?.zoom ?? 1, expandedDetail: from?.expandedDetail ?? false };
}
