// The slide viewer of the Complete Walkthrough and the Quick Tour.
import type { GuideContent, GuideProgress, GuideSlide } from './guideContent.ts';
import { FullImageDialog } from './FullImageDialog.tsx';
import { GuideStage } from './GuideStage.tsx';
import { OpenPageButton } from './OpenPageButton.tsx';
import { useSlideStage } from './useSlideStage.ts';

export interface GuideSlideViewerProps {
  content: GuideContent;
  route: 'complete' | 'quick-tour';
  /** The route's slides in order. */
  slides: GuideSlide[];
  slide: GuideSlide;
  progress: GuideProgress;
  /** Another slide of this route. */
  onSlide: (slideId: string) => void;
  /** A slide of another route (a search result opens the Complete Walkthrough). */
  onStart: (route: 'complete' | 'quick-tour', slideId?: string) => void;
  /** Changes the zoom or the "More detail" disclosure kept in the progress. */
  onUpdate: (patch: Pick<GuideProgress, 'zoom' | 'expandedDetail'>) => void;
  onOpenPage: (slide: GuideSlide) => void;
  canOpenPage: (slide: GuideSlide) => boolean;
  onHome: () => void;
  onStartOver: () => void;
  onTroubleshooting: () => void;
  onClose: () => void;
  fetchFn?: typeof fetch;
}

const two = (n: number) => String(n).padStart(2, '0');

export function GuideSlideViewer(props: GuideSlideViewerProps) {
  const { content, route, slides, slide } = props;
  const chapter = content.chapterById(slide.chapterId);
  const { rootRef, index, manifestError, stage, fullImageStage, fullImage, openFullImage, closeFullImage, go } = useSlideStage(props);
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
        <OpenPageButton enabled={props.canOpenPage(slide)} onClick={() => props.onOpenPage(slide)} blocked={content.texts.openPageBlocked} />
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
          <GuideStage {...stage} onFullImage={openFullImage} />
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
                    aria-pressed={c.id === stage.activeCallout}
                    onClick={() => stage.setActiveCallout(c.id)}
                    className={`w-full rounded border px-2 py-1 text-left ${c.id === stage.activeCallout ? 'border-ink' : 'border-line'}`}
                  >
                    <span className="font-mono">{c.number}</span> <span className="font-semibold">{c.label}</span>{' '}
                    {c.id === stage.activeCallout && <span className="text-xs">Selected</span>}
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
      {fullImage && <FullImageDialog title={slide.title} stage={fullImageStage} onClose={closeFullImage} />}
    </div>
  );
}
