// The slide viewer of the Complete Walkthrough and the Quick Tour.
import { useEffect, useRef, useState } from 'react';
import { indexOfSlide, type GuideContent, type GuideSlide } from './guideContent.ts';
import { loadGuideManifest, type GuideManifest } from './guideManifest.ts';
import { isTypingTarget } from './guideKeys.ts';
import { GuideStage } from './GuideStage.tsx';
import { FullImageDialog } from './FullImageDialog.tsx';
import { OpenPageButton } from './OpenPageButton.tsx';
import type { Pan } from './stageView.ts';

interface Props {
  content: GuideContent;
  route: 'complete' | 'quick-tour';
  slide: GuideSlide;
  onSlide: (slideId: string) => void;
  onOpenPage: (slide: GuideSlide) => void;
  canOpenPage: (slide: GuideSlide) => boolean;
  onHome: () => void;
  onTroubleshooting: () => void;
  onClose: () => void;
  fetchFn?: typeof fetch;
}

const two = (n: number) => String(n).padStart(2, '0');

export function GuideSlideViewer(props: Props) {
  const { content, route, slide } = props;
  const slides = route === 'quick-tour' ? content.quickTourSlides : content.slides;
  const index = indexOfSlide(slides, slide.id);
  const chapter = content.chapterById(slide.chapterId);
  const [manifest, setManifest] = useState<GuideManifest | null>(null);
  const [manifestError, setManifestError] = useState<string | null>(null);
  const [zoom, setZoom] = useState(1);
  const [pan, setPan] = useState<Pan>({ x: 0, y: 0 });
  const [activeCallout, setActiveCallout] = useState(slide.callouts[0]?.id ?? '');
  const [fullImage, setFullImage] = useState(false);
  const fetched = useRef(new Set<string>());
  const rootRef = useRef<HTMLDivElement>(null);

  // React 18 does not pass `inert` through, so the attribute is set on the element itself.
  useEffect(() => {
    rootRef.current?.toggleAttribute('inert', fullImage);
  }, [fullImage]);

  useEffect(() => {
    let live = true;
    loadGuideManifest(content.folder, content.contentVersion, props.fetchFn).then((result) => {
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
    setZoom(1);
    setPan({ x: 0, y: 0 });
    setFullImage(false);
  }, [slide]);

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
    if (next) props.onSlide(next.id);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (fullImage) {
        if (e.key === 'Escape') {
          e.preventDefault();
          setFullImage(false);
        }
        return;
      }
      if (e.defaultPrevented || isTypingTarget(e.target)) return;
      if (e.key === 'Escape') props.onClose();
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
  };
  const routeName = route === 'quick-tour' ? 'Quick Tour' : 'Complete Walkthrough';
  const routeChapters = content.chapters.filter((c) => slides.some((s) => s.chapterId === c.id));
  const percent = Math.round(((index + 1) / slides.length) * 100);
  const last = index === slides.length - 1;

  return (
    <div ref={rootRef} className="flex h-full flex-col" aria-hidden={fullImage || undefined}>
      <header className="flex flex-wrap items-center gap-3 border-b border-line p-4">
        <p className="flex-1 font-semibold">
          {routeName} · Chapter {chapter?.order} {chapter?.title}
        </p>
        <OpenPageButton enabled={props.canOpenPage(slide)} onClick={() => props.onOpenPage(slide)} />
        <button type="button" onClick={props.onHome} className="rounded border border-line px-2">
          Guide home
        </button>
        <button type="button" autoFocus data-guide-target="guide-close" onClick={props.onClose} className="rounded border border-line px-2">
          Close guide
        </button>
      </header>
      <div className="flex min-h-0 flex-1 gap-4 overflow-auto p-4">
        <nav className="hidden w-56 shrink-0 lg:block" aria-label="Chapters">
          <ol>
            {routeChapters.map((c) => (
              <li key={c.id}>
                <button
                  type="button"
                  aria-current={c.id === slide.chapterId || undefined}
                  className={`flex w-full gap-2 rounded px-2 py-1 text-left ${c.id === slide.chapterId ? 'bg-hover font-semibold' : ''}`}
                  onClick={() => props.onSlide(slides.find((s) => s.chapterId === c.id)!.id)}
                >
                  <span className="font-mono">{two(c.order)}</span>
                  <span>{c.title}</span>
                </button>
              </li>
            ))}
          </ol>
        </nav>
        <div className="min-w-0 flex-1">
          <label className="mb-2 block lg:hidden">
            <span className="sr-only">Jump to chapter</span>
            <select
              value={slide.chapterId}
              onChange={(e) => props.onSlide(slides.find((s) => s.chapterId === e.target.value)!.id)}
              className="rounded border border-line bg-paper px-2 py-1"
            >
              {routeChapters.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.order}. {c.title}
                </option>
              ))}
            </select>
          </label>
          {manifestError && (
            <p role="alert" className="mb-2 rounded border border-line bg-surface p-2">
              Screenshot assets could not be loaded: {manifestError}. The complete written guide remains available.
            </p>
          )}
          <GuideStage {...stage} onFullImage={() => setFullImage(true)} />
        </div>
        <article className="w-80 shrink-0 space-y-3">
          <p className="text-sm text-muted">
            Slide {index + 1} of {slides.length}
          </p>
          <p className="sr-only" aria-live="polite">
            Slide {index + 1} of {slides.length}: {slide.title}
          </p>
          <h2 className="text-xl font-semibold">{slide.title}</h2>
          <p className="font-bold">{slide.sentence}</p>
          <ol className="list-decimal pl-6">
            {slide.steps.map((s) => (
              <li key={s}>{s}</li>
            ))}
          </ol>
          <section>
            <h3 className="font-semibold">Why this matters</h3>
            <p>{slide.whyItMatters}</p>
          </section>
          {slide.warning && (
            <section className="rounded border border-line bg-surface p-2">
              <h3 className="font-semibold">Control warning</h3>
              <p>{slide.warning}</p>
            </section>
          )}
          <section>
            <h3 className="font-semibold">Expected result</h3>
            <p>{slide.expectedResult}</p>
          </section>
          {slide.moreDetail && (
            <details>
              <summary>More detail</summary>
              <p>{slide.moreDetail}</p>
            </details>
          )}
          <section>
            <h3 className="font-semibold">Numbered callouts</h3>
            <ul className="space-y-1">
              {slide.callouts.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    aria-pressed={c.id === activeCallout}
                    onClick={() => setActiveCallout(c.id)}
                    className={`w-full rounded border px-2 py-1 text-left ${c.id === activeCallout ? 'border-ink' : 'border-line'}`}
                  >
                    <span className="font-mono">{c.number}</span> <span className="font-semibold">{c.label}</span>{' '}
                    {c.id === activeCallout && <span className="text-xs">Selected</span>}
                    <span className="block text-sm">{c.explanation}</span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        </article>
      </div>
      <footer className="flex items-center gap-3 border-t border-line p-4">
        <button type="button" disabled={index === 0} onClick={() => go(index - 1)} className="rounded border border-line px-3 py-1 disabled:opacity-50">
          Previous
        </button>
        <div className="flex-1">
          <div className="h-1 rounded bg-line" role="progressbar" aria-valuenow={percent} aria-valuemin={0} aria-valuemax={100}>
            <div className="h-1 rounded bg-ink" style={{ width: `${percent}%` }} />
          </div>
          <p className="text-sm">
            {percent}% · {slide.title}
          </p>
        </div>
        {!last && (
          <span className={`hidden md:inline ${index === 0 ? 'font-semibold' : 'text-muted'}`} aria-hidden="true">
            Use this →
          </span>
        )}
        <span className="sr-only">Use Next to continue to the following guide slide.</span>
        <button type="button" disabled={last} onClick={() => go(index + 1)} className="rounded border border-line px-3 py-1 disabled:opacity-50">
          Next
        </button>
        <button type="button" onClick={props.onTroubleshooting} className="hidden rounded border border-line px-3 py-1 md:inline">
          Troubleshooting
        </button>
      </footer>
      {fullImage && <FullImageDialog title={slide.title} stage={stage} onClose={() => setFullImage(false)} />}
    </div>
  );
}
