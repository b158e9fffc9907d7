// The quick tour and the complete walkthrough: chapter rail or search, the screenshot stage,
// the written explanation with its numbered callouts, and Previous / Next.
import { useEffect, useRef, useState } from 'react';
import { FullImageDialog } from '@tolvar/web/guide/FullImageDialog.tsx';
import { GuideStage } from '@tolvar/web/guide/GuideStage.tsx';
import type { GuideSlideViewerProps } from '@tolvar/web/guide/GuideSlideViewer.tsx';
import { useSlideStage } from '@tolvar/web/guide/useSlideStage.ts';
import { GuideSearchResults } from './GuideSearchResults.tsx';

export function TaxGuideWalkthrough(props: GuideSlideViewerProps) {
  const { content, route: view, slides, slide, progress } = props;
  const zoom = { value: progress.zoom ?? 1, set: (z: number) => props.onUpdate({ zoom: z }) };
  const { rootRef, index, manifest, stage, fullImageStage, fullImage, openFullImage, closeFullImage, go } = useSlideStage({ ...props, zoom, fullImageFitted: true });
  const chapter = content.chapterById(slide.chapterId);
  const expandedDetail = progress.expandedDetail ?? false;
  const [query, setQuery] = useState('');
  const headingRef = useRef<HTMLHeadingElement>(null);
  const firstRender = useRef(true);

  // Each new slide takes the focus to its title (not on the first one shown).
  useEffect(() => {
    if (firstRender.current) firstRender.current = false;
    else headingRef.current?.focus();
  }, [slide.id]);

  const entry = manifest?.screenshots.find((s) => s.id === slide.screenshotId);
  const usable = new Set(entry?.targets.map((t) => t.targetId));
  const unplaced = entry ? slide.callouts.filter((c) => !usable.has(c.targetId)).length : 0;
  const viewName = view === 'quick-tour' ? 'Quick Tour' : 'Complete Walkthrough';
  const railChapters = content.chapters.filter((c) => slides.some((s) => s.chapterId === c.id));
  const firstOfChapter = (id: string) => slides.find((s) => s.chapterId === id)!.id;
  const results = query.trim() ? content.searchSlides(query) : [];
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
          <button type="button" className="tax-button" onClick={() => props.onOpenPage(slide)}>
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
                props.onStart('complete', s.id);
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
                    onClick={() => props.onSlide(firstOfChapter(c.id))}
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
            <select value={slide.chapterId} onChange={(e) => props.onSlide(firstOfChapter(e.target.value))}>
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
          <GuideStage {...stage} onFullImage={openFullImage} />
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
              <button type="button" className="tax-button tax-button-small" aria-expanded={expandedDetail} onClick={() => props.onUpdate({ expandedDetail: !expandedDetail })}>
                {expandedDetail ? 'Hide more detail' : 'More detail'}
              </button>
              {expandedDetail && <p>{slide.moreDetail}</p>}
            </section>
          )}
          <section>
            <h3>Numbered callouts</h3>
            <ul className="tax-guide-callouts">
              {slide.callouts.map((c) => (
                <li key={c.id}>
                  <button
                    type="button"
                    className={c.id === stage.activeCallout ? 'tax-guide-callout is-selected' : 'tax-guide-callout'}
                    aria-pressed={c.id === stage.activeCallout}
                    onClick={() => stage.setActiveCallout(c.id)}
                  >
                    <span className="tax-guide-callout-number">{c.number}</span> <strong>{c.label}</strong>
                    {c.id === stage.activeCallout && <span className="tax-guide-selected"> Selected</span>}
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
      {fullImage && <FullImageDialog title={slide.title} stage={fullImageStage} onClose={closeFullImage} />}
    </div>
  );
}
