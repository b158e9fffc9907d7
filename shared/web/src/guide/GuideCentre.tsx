// The in-app guide: home view, slide viewer (walkthrough and Quick Tour) and troubleshooting.
// It keeps no storage of its own; the host keeps the progress it reports.
import { useEffect, useState } from 'react';
import type { GuideContent, GuideProgress, GuideSlide, GuideView } from './guideContent.ts';
import { isTypingTarget } from './guideKeys.ts';
import { GuideLanding, type GuideLandingProps } from './GuideLanding.tsx';
import { GuideSlideViewer } from './GuideSlideViewer.tsx';
import { GuideTroubleshooting } from './GuideTroubleshooting.tsx';

export interface GuideCentreProps {
  content: GuideContent;
  originPage: string;
  initialProgress?: GuideProgress;
  onProgressChange?: (progress: GuideProgress) => void;
  onClose: () => void;
  onOpenPage: (slide: GuideSlide) => void;
  /** Whether the slide's live page may be opened now; always when not given. */
  canOpenPage?: (slide: GuideSlide) => boolean;
  fetchFn?: typeof fetch;
  /** A program's own home view in place of the common one. */
  Landing?: (props: GuideLandingProps) => JSX.Element;
}

export function GuideCentre(props: GuideCentreProps) {
  const { content } = props;
  const [view, setView] = useState<GuideView>(props.initialProgress?.view ?? 'landing');
  const [slide, setSlide] = useState<GuideSlide>(() => {
    const id = props.initialProgress?.slideId;
    // A remembered id the content no longer has falls back to the first slide.
    const start = id ? content.slideById(id) : content.pageEntrySlide(props.originPage);
    if (props.initialProgress?.view === 'quick-tour' && !start.quickTour) return content.quickTourSlides[0] ?? start;
    return start;
  });

  const changeView = (next: GuideView, slideId: string = slide.id) => {
    let target = content.slideById(slideId);
    if (next === 'quick-tour' && !target.quickTour) target = content.quickTourSlides[0] ?? target;
    setView(next);
    setSlide(target);
    props.onProgressChange?.({ view: next, slideId: target.id });
  };

  const startRoute = (route: string, slideId?: string) => {
    const next = route === 'quick-tour' ? 'quick-tour' : 'complete';
    const first = next === 'quick-tour' ? content.quickTourSlides[0] : content.slides[0];
    changeView(next, slideId ?? first?.id);
  };

  useEffect(() => {
    if (view !== 'landing' && view !== 'troubleshooting') return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === 'Escape' && !e.defaultPrevented && !isTypingTarget(e.target)) props.onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const Landing = props.Landing ?? GuideLanding;
  const canOpen = (target: GuideSlide) => (props.canOpenPage ? props.canOpenPage(target) : true);
  return (
    <div className="h-full overflow-auto bg-paper text-ink" data-testid="guide-centre">
      {view === 'landing' && (
        <Landing
          content={content}
          originPage={props.originPage}
          entrySlide={content.pageEntrySlide(props.originPage)}
          onStart={startRoute}
          onTroubleshooting={() => changeView('troubleshooting')}
          onClose={props.onClose}
        />
      )}
      {view === 'troubleshooting' && (
        <GuideTroubleshooting
          content={content}
          onShowSlide={(id) => startRoute('complete', id)}
          onOpenPage={props.onOpenPage}
          canOpenPage={canOpen}
          onHome={() => changeView('landing')}
          onClose={props.onClose}
        />
      )}
      {(view === 'complete' || view === 'quick-tour') && (
        <GuideSlideViewer
          content={content}
          route={view}
          slide={slide}
          onSlide={(id) => changeView(view, id)}
          onOpenPage={props.onOpenPage}
          canOpenPage={canOpen}
          onHome={() => changeView('landing')}
          onTroubleshooting={() => changeView('troubleshooting')}
          onClose={props.onClose}
          fetchFn={props.fetchFn}
        />
      )}
    </div>
  );
}
