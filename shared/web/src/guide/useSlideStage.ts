// What a slide view keeps around its screenshot: the manifest, zoom and pan, the selected
// callout, the full-image view, the neighbouring images fetched ahead, and the keys (Left
// and Right step through the slides, Escape closes the full image first, then the guide).
import { useEffect, useRef, useState } from 'react';
import type { GuideContent, GuideSlide } from './guideContent.ts';
import type { GuideStageManifest } from './guideManifest.ts';
import { isTypingTarget } from './guideKeys.ts';
import type { Pan } from './stageView.ts';

export interface SlideStageOptions {
  content: GuideContent;
  /** The slides of the route being walked, in order. */
  slides: GuideSlide[];
  slide: GuideSlide;
  onSlide: (slideId: string) => void;
  onClose: () => void;
  fetchFn?: typeof fetch;
  /** The zoom when the program keeps it (in its progress); else each slide starts at 100%. */
  zoom?: { value: number; set: (zoom: number) => void };
  /** The full image opens fitted (no pan) and closing it brings the stage back to the centre. */
  fullImageFitted?: boolean;
}

const NO_PAN: Pan = { x: 0, y: 0 };

export function useSlideStage(options: SlideStageOptions) {
  const { content, slides, slide } = options;
  const index = Math.max(0, slides.findIndex((s) => s.id === slide.id));
  const [manifest, setManifest] = useState<GuideStageManifest | null>(null);
  const [manifestError, setManifestError] = useState<string | null>(null);
  const [ownZoom, setOwnZoom] = useState(1);
  const [pan, setPan] = useState<Pan>(NO_PAN);
  const [activeCallout, setActiveCallout] = useState(slide.callouts[0]?.id ?? '');
  const [fullImage, setFullImage] = useState(false);
  const fetched = useRef(new Set<string>());
  const rootRef = useRef<HTMLDivElement>(null);
  const zoom = options.zoom?.value ?? ownZoom;
  const setZoom = options.zoom?.set ?? setOwnZoom;

  // React 18 does not pass `inert` through, so the attribute is set on the element itself.
  useEffect(() => {
    rootRef.current?.toggleAttribute('inert', fullImage);
  }, [fullImage]);

  useEffect(() => {
    let live = true;
    void content.loadManifest(options.fetchFn).then((result) => {
      if (!live) return;
      if (result.ok) {
        setManifest(result.manifest);
        setManifestError(null);
      } else {
        setManifestError(result.error);
      }
    });
    return () => {
      live = false;
    };
  }, [content]);

  useEffect(() => {
    setActiveCallout(slide.callouts[0]?.id ?? '');
    if (!options.zoom) setOwnZoom(1);
    setPan(NO_PAN);
    setFullImage(false);
  }, [slide.id]);

  // Fetch the neighbouring slides' images ahead so stepping through does not wait on them.
  useEffect(() => {
    if (!manifest) return;
    for (const neighbour of [slides[index - 1], slides[index + 1]]) {
      const entry = neighbour && manifest.screenshots.find((s) => s.id === neighbour.screenshotId);
      if (!entry || fetched.current.has(entry.appFilename)) continue;
      fetched.current.add(entry.appFilename);
      const img = new Image();
      img.decoding = 'async';
      img.src = `${content.folder}${entry.appFilename}`;
    }
  }, [manifest, slides, index, content.folder]);

  const go = (i: number) => {
    const next = slides[i];
    if (next) options.onSlide(next.id);
  };

  const closeFullImage = () => {
    setFullImage(false);
    if (options.fullImageFitted) setPan(NO_PAN);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (fullImage) {
        if (e.key === 'Escape') {
          e.preventDefault();
          closeFullImage();
        }
        return;
      }
      if (e.defaultPrevented || isTypingTarget(e.target)) return;
      if (e.key === 'Escape') options.onClose();
      else if (e.key === 'ArrowLeft') go(index - 1);
      else if (e.key === 'ArrowRight') go(index + 1);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  });

  const stage = {
    slide,
    altText: content.screenshotById(slide.screenshotId)?.altText,
    folder: content.folder,
    manifest,
    manifestError,
    zoom,
    setZoom,
    pan,
    setPan,
    activeCallout,
    setActiveCallout,
    ...content.stage,
  };
  return {
    rootRef,
    index,
    manifest,
    manifestError,
    stage,
    /** What the full-image view starts from. */
    fullImageStage: options.fullImageFitted ? { ...stage, pan: NO_PAN } : stage,
    fullImage,
    openFullImage: () => setFullImage(true),
    closeFullImage,
    go,
  };
}
