// taxdesk's Guide Centre: the shared Guide Centre with taxdesk's content and views, its
// start slide chosen for the place it was opened from, and the place in the walkthrough
// remembered in local storage and offered again on the landing page. It never reads or
// changes the workbook; the host keeps the overlay and is told of every remembered move.
import { useMemo, useState } from 'react';
import { GuideCentre as SharedGuideCentre } from '@tolvar/web/guide/GuideCentre.tsx';
import type { GuideProgress as Progress, GuideSlide } from '@tolvar/web/guide/guideContent.ts';
import './guide.css';
import { firstGuideSlideForOrigin } from './guideNavigation.ts';
import { browserGuideStorage, clearGuideState, readGuideState, writeGuideState } from './guideState.ts';
import { DEFAULT_TAX_GUIDE_CONTENT as content } from './taxGuideContent.ts';
import { TaxGuideLanding } from './TaxGuideLanding.tsx';
import { TaxGuideTroubleshooting } from './TaxGuideTroubleshooting.tsx';
import { TaxGuideWalkthrough } from './TaxGuideWalkthrough.tsx';
import { DEFAULT_GUIDE_PROGRESS, placeOf, type GuidePlace, type GuideProgress } from './taxGuideTypes.ts';

export interface GuideCentreProps {
  origin: GuidePlace;
  initialProgress?: GuideProgress;
  onProgressChange?: (progress: GuideProgress) => void;
  onClose: () => void;
  onOpenDestination: (slide: GuideSlide, destination: GuidePlace) => void;
}

const known = (slideId: string) => content.slides.some((s) => s.id === slideId);
const full = (p: Progress): GuideProgress => ({ view: p.view, slideId: p.slideId, zoom: p.zoom ?? 1, expandedDetail: p.expandedDetail ?? false });

export function GuideCentre(props: GuideCentreProps) {
  const storage = useMemo(browserGuideStorage, []);
  const originSlide = useMemo(() => firstGuideSlideForOrigin(content.slides, props.origin) ?? content.slides[0], [props.origin]);
  // A remembered slide the guide no longer has starts at the slide for the origin.
  const [initial] = useState<GuideProgress>(() => {
    const given = props.initialProgress ?? DEFAULT_GUIDE_PROGRESS;
    return { ...given, slideId: known(given.slideId) ? given.slideId : originSlide.id };
  });
  const [resume, setResume] = useState<GuideProgress>(() => readGuideState(storage));

  const remember = (progress: Progress) => {
    const next = full(progress);
    writeGuideState(storage, next);
    setResume(next);
    props.onProgressChange?.(next);
  };

  return (
    <SharedGuideCentre
      content={content}
      originPage={props.origin.page}
      entrySlide={originSlide}
      initialProgress={initial}
      walkthroughProgress
      savedProgress={known(resume.slideId) ? resume : undefined}
      onProgressChange={remember}
      onStartOver={() => {
        clearGuideState(storage);
        setResume({ ...DEFAULT_GUIDE_PROGRESS });
      }}
      onClose={props.onClose}
      onOpenPage={(slide, entry) => props.onOpenDestination(slide, placeOf(entry ?? slide))}
      Landing={TaxGuideLanding}
      Troubleshooting={TaxGuideTroubleshooting}
      SlideViewer={TaxGuideWalkthrough}
      className="tax-guide"
      testId="tax-guide-centre"
    />
  );
}

export default GuideCentre;
