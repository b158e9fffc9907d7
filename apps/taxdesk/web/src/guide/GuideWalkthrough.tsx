// The quick tour and the complete walkthrough: chapter rail or search, the screenshot stage,
// the written explanation with its numbered callouts, and Previous / Next.
import { useEffect, useRef, useState } from 'react';
import { FullImageDialog } from '@tolvar/web/guide/FullImageDialog.tsx';
import { GuideStage, type GuideStageTexts } from '@tolvar/web/guide/GuideStage.tsx';
import type { GuideStageManifest } from '@tolvar/web/guide/guideManifest.ts';
import { isTypingTarget } from '@tolvar/web/guide/guideKeys.ts';
import type { Pan } from '@tolvar/web/guide/stageView.ts';
import type { MoveOptions } from './GuideCentre.tsx';
import { GuideSearchResults } from './GuideSearchResults.tsx';
import { searchGuideSlides } from './guideNavigation.ts';
import { guideFolder, loadTaxGuideManifest } from './taxGuideManifest.ts';
import type { GuideContent, GuideProgress, GuideSlide, GuideView } from './taxGuideTypes.ts';

export const TAX_STAGE_TEXTS: GuideStageTexts = {
  loadingManifest: 'Loading the offline screenshot library…',
  manifestFailed: (error) => `${error} The complete written steps remain available.`,
  missingImage: (title) => `The image registered for “${title}” is missing. The complete written steps remain available.`,
  stageLabel: 'Zoomable guide screenshot. After zooming, drag or use the arrow keys to pan.',
  zoomLabel: 'Current image zoom',
  imageLoading: 'Loading high-resolution guide image…',
  imageFailed: 'Image could not load.',
  footnote: (w, h) => `${w} × ${h} offline image. Zoom, then drag or use the arrow keys to pan. The numbered text remains complete without the image.`,
};

interface Props {
  content: GuideContent;
  view: 'quick-tour' | 'complete';
  slides: GuideSlide[];
  progress: GuideProgress;
  assetBasePath: string;
  fetchFn?: typeof fetch;
  onMove: (view: GuideView, slideId: string | undefined, options?: MoveOptions) => void;
  onUpdate: (patch: Partial<GuideProgress>) => void;
  onOpenDestination: (slide: GuideSlide) => void;
  onHome: () => void;
  onStartOver: () => void;
  onTroubleshooting: () => void;
  onClose: () => void;
}

export function GuideWalkthrough(props: Props) {
  const { content, view, slides, progress } = props;
  const index = Math.max(0, slides.findIndex((s) => s.id === progress.slideId));
  const slide = slides[index];
  const chapter = content.chapters.find((c) => c.id === slide.chapterId);
  const folder = guideFolder(props.assetBasePath);
  const [manifest, setManifest] = useState<GuideStageManifest | null>(null);
  const [manifestError, setManifestError] = useState<string | null>(null);
  const [pan, setPan] = useState<Pan>({ x: 0, y: 0 });
  const [activeCallout, setActiveCallout] = useState(slide.callouts[0]?.id ?? '');
  const [fullImage, setFullImage] = useState(false);
  const [query, setQuery] = useState('');
  const preloaded = useRef(new Set<string>());
  const rootRef = useRef<HTMLDivElement>(null);
  const headingRef = useRef<HTMLHeadingElement>(null);
  const firstRender = useRef(true);

  useEffect(() => {
    rootRef.current?.toggleAttribute('inert', fullImage);
  }, [fullImage]);

  useEffect(() => {
    let live = true;
    void loadTaxGuideManifest(folder, props.fetchFn).then((result) => {
      if (!live) return;
      if (result.ok) setManifest(result.manifest);
      else setManifestError(result.error);
    });
    return () => {
      live = false;
    };
  }, [folder]);

  useEffect(() => {
    setPan({ x: 0, y: 0 });
    setActiveCallout(slide.callouts[0]?.id ?? '');
    if (firstRender.current) firstRender.current = false;
    else headingRef.current?.focus();
  }, [slide.id]);

  // The neighbouring slides' images are fetched ahead, each at most once.
  useEffect(() => {
    if (!manifest) return;
    for (const neighbour of [slides[index - 1], slides[index + 1]]) {
      const entry = neighbour && manifest.screenshots.find((s) => s.id === neighbour.screenshotId);
      if (!entry) continue;
      const src = `${folder}${entry.appFilename}`;
      if (preloaded.current.has(src)) continue;
      preloaded.current.add(src);
      const img = new Image();
      img.decoding = 'async';
      img.src = src;
    }
  }, [manifest, slides, index, folder]);

  const go = (i: number) => {
    const next = slides[i];
    if (next) props.onMove(view, next.id);
  };

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (fullImage) {
        if (e.key === 'Escape') {
          e.preventDefault();
          setFullImage(false);
          setPan({ x: 0, y: 0 });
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

  const entry = manifest?.screenshots.find((s) => s.id === slide.screenshotId);
  const usable = new Set(entry?.targets.map((t) => t.targetId));
  const unplaced = entry ? slide.callouts.filter((c) => !usable.has(c.targetId)).length : 0;
  const stage = {
    slide,
    altText: content.screenshots.find((s) => s.id === slide.screenshotId)?.altText,
    folder,
    manifest,
    manifestError,
    zoom: progress.zoom,
    setZoom: (zoom: number) => props.onUpdate({ zoom }),
    pan,
    setPan,
    activeCallout,
    setActiveCallout,
    texts: TAX_STAGE_TEXTS,
    boundedZoomButtons: true,
  };
  const viewName = view === 'quick-tour' ? 'Quick Tour' : 'Complete Walkthrough';
  const railChapters = content.chapters.filter((c) => slides.some((s) => s.chapterId === c.id));
  const firstOfChapter = (id: string) => slides.find((s) => s.chapterId === id)?.id;
  const results = query.trim() ? searchGuideSlides(content, query) : [];
  const percent = Math.round(((index + 1) / slides.length) * 100);
  const counter = `Slide ${index + 1} of ${slides.length}`;

  return (
    <div ref={rootRef} className="tax-guide-walkthrough" aria-hidden={fullImage || undefined}>
      <header className="tax-guide-header tax-guide-toolbar">
        <div>
          <p className="tax-guide-kicker">
            {viewName} · Chapter {chapter?.order}
          </p>
          <h1 className="tax-guide-title">{chapter?.title}</h1>
        </div>
        <div className="tax-guide-actions">
          <button type="button" className="tax-button" onClick={() => props.onOpenDestination(slide)}>
            Open this page in the app
          </button>
          <button type="button" className="tax-button" onClick={props.onHome}>
            Guide home
          </button>
          <button type="button" className="tax-button" onClick={props.onStartOver}>
            Start over
          </button>
          <button type="button" className="tax-button" autoFocus onClick={props.onClose}>
            Close guide
          </button>
        </div>
      </header>
      <div className="tax-guide-body">
        <nav className="tax-guide-rail" aria-label="Guide chapters">
          <label className="tax-guide-search tax-guide-search-compact">
            <span className="sr-only">Search the walkthrough</span>
            <input type="search" value={query} placeholder="Search the walkthrough" aria-label="Search the walkthrough" onChange={(e) => setQuery(e.target.value)} />
          </label>
          {query.trim() ? (
            <GuideSearchResults
              content={content}
              results={results}
              countText={results.length ? `${results.length} matches` : 'No matches'}
              onChoose={(s) => {
                setQuery('');
                props.onMove('complete', s.id);
              }}
            />
          ) : (
            <ol>
              {railChapters.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    className={c.id === slide.chapterId ? 'tax-guide-chapter is-current' : 'tax-guide-chapter'}
                    aria-current={c.id === slide.chapterId ? 'step' : undefined}
                    onClick={() => props.onMove(view, firstOfChapter(c.id))}
                  >
                    <span className="tax-guide-chapter-order">{String(c.order).padStart(2, '0')}</span>
                    <span className="tax-guide-chapter-title">{c.title}</span>
                  </button>
                </li>
              ))}
            </ol>
          )}
        </nav>
        <div className="tax-guide-stage-column">
          <label className="tax-guide-jump">
            <span>Jump to chapter</span>
            <select value={slide.chapterId} onChange={(e) => props.onMove(view, firstOfChapter(e.target.value))}>
              {railChapters.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.order}. {c.title}
                </option>
              ))}
            </select>
          </label>
          {unplaced > 0 && (
            <p className="tax-guide-note">
              {unplaced} numbered {unplaced === 1 ? 'target is' : 'targets are'} unavailable on this image. Use the complete written callout text.
            </p>
          )}
          <GuideStage {...stage} onFullImage={() => setFullImage(true)} />
        </div>
        <article className="tax-guide-explanation">
          <p className="tax-guide-counter">{counter}</p>
          <p className="sr-only" aria-live="polite">
            {counter}: {slide.title}
          </p>
          <h2 ref={headingRef} tabIndex={-1} className="tax-guide-slide-title">
            {slide.title}
          </h2>
          <p className="tax-guide-sentence">{slide.sentence}</p>
          <ol className="tax-guide-steps">
            {slide.steps.map((s) => (
              <li key={s}>{s}</li>
            ))}
          </ol>
          <section>
            <h3>Why this matters</h3>
            <p>{slide.whyItMatters}</p>
          </section>
          {slide.warning && (
            <section className="tax-guide-warning">
              <h3>Control warning</h3>
              <p>{slide.warning}</p>
            </section>
          )}
          <section>
            <h3>Expected result</h3>
            <p>{slide.expectedResult}</p>
          </section>
          {slide.moreDetail && (
            <section>
              <button type="button" className="tax-button tax-button-small" aria-expanded={progress.expandedDetail} onClick={() => props.onUpdate({ expandedDetail: !progress.expandedDetail })}>
                {progress.expandedDetail ? 'Hide more detail' : 'More detail'}
              </button>
              {progress.expandedDetail && <p>{slide.moreDetail}</p>}
            </section>
          )}
          <section>
            <h3>Numbered callouts</h3>
            <ul className="tax-guide-callouts">
              {slide.callouts.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    className={c.id === activeCallout ? 'tax-guide-callout is-selected' : 'tax-guide-callout'}
                    aria-pressed={c.id === activeCallout}
                    onClick={() => setActiveCallout(c.id)}
                  >
                    <span className="tax-guide-callout-number">{c.number}</span> <strong>{c.label}</strong>
                    {c.id === activeCallout && <span className="tax-guide-selected"> Selected</span>}
                    <span className="tax-guide-callout-text">{c.explanation}</span>
                  </button>
                </li>
              ))}
            </ul>
          </section>
        </article>
      </div>
      <footer className="tax-guide-footer">
        <button type="button" className="tax-button" disabled={index === 0} onClick={() => go(index - 1)}>
          Previous
        </button>
        <div className="tax-guide-progress">
          <div role="progressbar" aria-label="Guide slide progress" aria-valuemin={1} aria-valuemax={slides.length} aria-valuenow={index + 1} aria-valuetext={counter} className="tax-guide-bar">
            <div style={{ width: `${percent}%` }} />
          </div>
          <p>
            {percent}% · {slide.title}
          </p>
        </div>
        <button type="button" className="tax-button tax-button-primary" disabled={index === slides.length - 1} onClick={() => go(index + 1)}>
          Next
        </button>
        <button type="button" className="tax-guide-link tax-guide-footer-troubleshooting" onClick={props.onTroubleshooting}>
          Troubleshooting
        </button>
      </footer>
      {fullImage && (
        <FullImageDialog
          title={slide.title}
          stage={{ ...stage, pan: { x: 0, y: 0 } }}
          onClose={() => {
            setFullImage(false);
            setPan({ x: 0, y: 0 });
          }}
        />
      )}
    </div>
  );
}
