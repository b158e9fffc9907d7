// The guide's home view: search, the four routes, what to gather first and the chapters.
import { useState } from 'react';
import type { GuideContent, GuideProgress, GuideSlide } from './guideContent.ts';
import { GuideSearchField } from './GuideSearchField.tsx';

export interface GuideLandingProps {
  content: GuideContent;
  originPage: string;
  entrySlide: GuideSlide;
  /** The place remembered from an earlier visit, where the program offers to resume it. */
  savedProgress?: GuideProgress;
  /** Opens a route at a slide (its first slide when not given); `keepStage` resumes with the zoom kept. */
  onStart: (route: 'complete' | 'quick-tour', slideId?: string, options?: { keepStage?: boolean }) => void;
  /** Forgets the remembered place and starts the Complete Walkthrough from its first slide. */
  onStartOver: () => void;
  onTroubleshooting: () => void;
  onClose: () => void;
}

const two = (n: number) => String(n).padStart(2, '0');

export function GuideLanding({ content, originPage, entrySlide, onStart, onTroubleshooting, onClose }: GuideLandingProps) {
  const [query, setQuery] = useState('');
  const results = content.searchSlides(query);
  const minutes = content.chapters.reduce((sum, c) => sum + c.estimatedMinutes, 0);
  const first = content.slides[0];
  const card = 'flex flex-col items-start gap-1 rounded border border-line bg-surface p-4 text-left hover:bg-hover';
  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-6 p-6">
      <header className="flex items-start justify-between gap-4">
        <div>
          <p className="text-sm uppercase tracking-wide text-muted">{content.texts.eyebrow}</p>
          <h1 className="text-2xl font-semibold">Guide Centre</h1>
          <p className="text-muted">{content.texts.lead}</p>
        </div>
        <button type="button" autoFocus data-guide-target="guide-close" onClick={onClose} className="rounded border border-line px-3 py-1">
          Return to your work
        </button>
      </header>
      <GuideSearchField label={content.texts.searchLabel} value={query} onChange={setQuery} />
      {query.trim() !== '' && (
        <div className="rounded border border-line p-3">
          <p aria-live="polite">{results.length ? `${results.length} matching slides` : 'No matching slides'}</p>
          <ul>
            {results.slice(0, 8).map((s) => (
              <li key={s.id}>
                <button type="button" onClick={() => onStart('complete', s.id)} className="text-left hover:underline">
                  <span className="font-medium">{s.title}</span>{' '}
                  <span className="text-muted">{content.chapterById(s.chapterId)?.title}</span>
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
      <div className="rounded border border-line bg-surface p-4">
        <p className="font-semibold">{content.texts.newcomerTitle}</p>
        <p>{content.texts.newcomerText}</p>
      </div>
      <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
        <button type="button" className={card} onClick={() => onStart('complete', first?.id)}>
          <span className="text-sm text-muted">Best for first-time users · About {minutes} minutes</span>
          <span className="text-lg font-semibold">Complete Walkthrough</span>
          <span>All {content.slides.length} slides in the order you will use the program, with each important term explained.</span>
        </button>
        <button type="button" className={card} onClick={() => onStart('quick-tour', content.quickTourSlides[0]?.id)}>
          <span className="text-sm text-muted">{content.quickTourSlides.length} essential steps · {content.texts.quickTourMinutes}</span>
          <span className="text-lg font-semibold">Quick Tour</span>
          <span>{content.texts.quickTourText}</span>
        </button>
        <button type="button" className={card} onClick={onTroubleshooting}>
          <span className="text-sm text-muted">Question-based answers</span>
          <span className="text-lg font-semibold">Troubleshooting & Controls</span>
          <span>{content.texts.troubleshootingText}</span>
        </button>
        <button type="button" className={card} onClick={() => onStart('complete', entrySlide.id)}>
          <span className="text-sm text-muted">Optional shortcut · Relevant to {originPage}</span>
          <span className="text-lg font-semibold">Help for this page</span>
          <span>Open “{entrySlide.title}” for the page you came from.</span>
        </button>
      </div>
      <div className="grid grid-cols-1 gap-6 md:grid-cols-2">
        <section>
          <h2 className="text-lg font-semibold">Before you begin</h2>
          <p>Gather what is available now. Missing items can be completed as the guide reaches that step.</p>
          <ul className="list-disc pl-6">
            {content.beforeYouBegin.map((t) => (
              <li key={t}>{t}</li>
            ))}
          </ul>
        </section>
        <section>
          <div className="flex items-center justify-between">
            <h2 className="text-lg font-semibold">Chapters</h2>
            <button type="button" onClick={() => onStart('complete', first?.id)} className="text-sm underline">
              Start over
            </button>
          </div>
          <ol>
            {content.chapters.map((c) => (
              <li key={c.id}>
                <button
                  type="button"
                  className="flex w-full gap-3 py-1 text-left hover:bg-hover"
                  onClick={() => onStart('complete', content.slidesOfChapter(c.id)[0]?.id)}
                >
                  <span className="font-mono">{two(c.order)}</span>
                  <span className="flex-1">{c.title}</span>
                  <span className="text-muted">{c.estimatedMinutes} min</span>
                </button>
              </li>
            ))}
          </ol>
        </section>
      </div>
    </div>
  );
}
