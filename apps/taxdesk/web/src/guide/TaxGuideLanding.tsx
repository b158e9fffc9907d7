// The guide's home: search, the four ways in, the saved place and the chapters.
import { useState } from 'react';
import type { GuideLandingProps } from '@tolvar/web/guide/GuideLanding.tsx';
import { GuideSearchResults } from './GuideSearchResults.tsx';

const two = (n: number) => String(n).padStart(2, '0');

export function TaxGuideLanding({ content, originPage, entrySlide, savedProgress: resume, onStart, onStartOver, onTroubleshooting, onClose }: GuideLandingProps) {
  const [query, setQuery] = useState('');
  const results = query.trim() ? content.searchSlides(query) : [];
  const minutes = content.chapters.reduce((sum, c) => sum + c.estimatedMinutes, 0);
  const tourFirst = content.quickTourSlides[0];
  const resumeSlide = resume && content.slides.find((s) => s.id === resume.slideId);
  const { texts } = content;
  return (
    <div className="tax-guide-landing">
      <header className="tax-guide-header">
        <div>
          <p className="tax-guide-kicker">{texts.eyebrow}</p>
          <h1 className="tax-guide-title">Guide Centre</h1>
          <p className="tax-guide-lead">{texts.lead}</p>
        </div>
        <button type="button" className="tax-button" autoFocus onClick={onClose}>
          Return to your work
        </button>
      </header>
      <div className="tax-guide-landing-body">
        <div className="tax-guide-main">
          <label className="tax-guide-search">
            <span className="sr-only">{texts.searchLabel}</span>
            <input type="search" value={query} placeholder="Search slides and control questions" aria-label={texts.searchLabel} onChange={(e) => setQuery(e.target.value)} />
          </label>
          {query.trim() !== '' && (
            <GuideSearchResults
              content={content}
              results={results}
              countText={results.length ? `${results.length} matching slides` : 'No matching slides'}
              onChoose={(s) => onStart('complete', s.id)}
            />
          )}
          <div className="tax-guide-cards">
            <button type="button" className="tax-guide-card" onClick={() => onStart('quick-tour', tourFirst?.id)}>
              <span className="tax-guide-card-caption">{texts.quickTourMinutes}</span>
              <span className="tax-guide-card-title">Quick Tour</span>
              <span>{texts.quickTourText}</span>
            </button>
            <button type="button" className="tax-guide-card" onClick={() => onStart('complete', content.slides[0]?.id)}>
              <span className="tax-guide-card-caption">About {minutes} minutes</span>
              <span className="tax-guide-card-title">Complete Walkthrough</span>
              <span>
                All {content.slides.length} slides, organised into {content.chapters.length} concise chapters.
              </span>
            </button>
            <button type="button" className="tax-guide-card" onClick={onTroubleshooting}>
              <span className="tax-guide-card-caption">Question-based answers</span>
              <span className="tax-guide-card-title">Troubleshooting &amp; Controls</span>
              <span>{texts.troubleshootingText}</span>
            </button>
            <button type="button" className="tax-guide-card" onClick={() => onStart('complete', entrySlide.id)}>
              <span className="tax-guide-card-caption">Relevant to {originPage}</span>
              <span className="tax-guide-card-title">Continue from current page</span>
              <span>Open “{entrySlide.title}” for the context you came from.</span>
            </button>
          </div>
          {resume && resumeSlide && (
            <section className="tax-guide-resume" aria-label="Saved guide progress">
              <p className="tax-guide-kicker">Saved guide progress</p>
              <p className="tax-guide-resume-title">{resumeSlide.title}</p>
              <button
                type="button"
                className="tax-button"
                onClick={() => onStart(resume.view === 'quick-tour' ? 'quick-tour' : 'complete', resume.slideId, { keepStage: true })}
              >
                Resume where I left off
              </button>
            </section>
          )}
          <details className="tax-guide-controls">
            <summary>Guide controls and accessibility</summary>
            <p>Use Previous and Next or the Left and Right arrow keys. Search works from the landing page and walkthrough. Numbered callouts have complete written equivalents.</p>
            <p>Zoomed images can be dragged or panned with the arrow keys. Escape closes the full-image view first, then the guide. Motion is reduced when your operating-system preference requests it.</p>
            <p>This guide explains the application. It does not replace professional tax judgement or guarantee SARS acceptance.</p>
          </details>
        </div>
        <aside className="tax-guide-chapters" aria-label="Chapters">
          <div className="tax-guide-chapters-head">
            <h2>Chapters</h2>
            <button type="button" className="tax-button tax-button-small" onClick={onStartOver}>
              Start over
            </button>
          </div>
          <ol>
            {content.chapters.map((c) => (
              <li key={c.id}>
                <button type="button" className="tax-guide-chapter" onClick={() => onStart('complete', content.slidesOfChapter(c.id)[0]?.id)}>
                  <span className="tax-guide-chapter-order">{two(c.order)}</span>
                  <span className="tax-guide-chapter-title">{c.title}</span>
                  <span className="tax-guide-chapter-minutes">{c.estimatedMinutes} min</span>
                </button>
              </li>
            ))}
          </ol>
        </aside>
      </div>
    </div>
  );
}
