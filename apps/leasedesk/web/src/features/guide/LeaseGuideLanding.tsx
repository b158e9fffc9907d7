// The lease guide's home view: search, three routes, the checklist and the chapters.
import { useState } from 'react';
import type { GuideLandingProps } from '@tolvar/web/guide/GuideLanding.tsx';
import { GuideSearchField } from '@tolvar/web/guide/GuideSearchField.tsx';

const two = (n: number) => String(n).padStart(2, '0');

export function LeaseGuideLanding({ content, onStart, onTroubleshooting, onClose }: GuideLandingProps) {
  const [query, setQuery] = useState('');
  const results = content.searchSlides(query);
  const minutes = content.chapters.reduce((sum, c) => sum + c.estimatedMinutes, 0);
  const first = content.slides[0];
  const card = 'flex flex-col items-start gap-1 rounded-lg border border-gray-200 bg-surface p-5 text-left hover:bg-gray-50 dark:border-slate-700 dark:bg-slate-900';
  return (
    <div className="mx-auto flex max-w-6xl flex-col gap-6 p-6">
      <header className="flex items-start justify-between gap-4">
        <div>
          <p className="text-sm font-semibold uppercase tracking-wide text-muted">{content.texts.eyebrow}</p>
          <h1 className="text-2xl font-semibold">Guide Centre</h1>
          <p className="max-w-3xl text-muted">{content.texts.lead}</p>
        </div>
        <button type="button" autoFocus className="ldk-btn-ghost" data-guide-target="guide-close" onClick={onClose}>
          Return to your work
        </button>
      </header>
      <GuideSearchField label={content.texts.searchLabel} value={query} onChange={setQuery} />
      {query.trim() !== '' && (
        <section className="rounded border border-gray-200 p-3 dark:border-slate-700">
          <h2 aria-live="polite" className="font-semibold">
            {results.length ? `${results.length} matching slides` : 'No matching slides'}
          </h2>
          <ul>
            {results.slice(0, 8).map((s) => (
              <li key={s.id}>
                <button type="button" onClick={() => onStart('complete', s.id)} className="text-left hover:underline">
                  <span className="font-medium">{s.title}</span> <span className="text-muted">{content.chapterById(s.chapterId)?.title}</span>
                </button>
              </li>
            ))}
          </ul>
        </section>
      )}
      <div className="grid grid-cols-1 gap-6 lg:grid-cols-[2fr_1fr]">
        <div className="grid grid-cols-1 gap-3 md:grid-cols-2">
          <button type="button" className={card} data-guide-target="guide-complete" onClick={() => onStart('complete', first?.id)}>
            <span className="text-sm text-muted">About {minutes} minutes</span>
            <span className="text-lg font-semibold">Complete Walkthrough</span>
            <span>Start with the basics and work through all {content.slides.length} slides in a clear, beginner-friendly order.</span>
          </button>
          <button type="button" className={card} data-guide-target="guide-quick-tour" onClick={() => onStart('quick-tour')}>
            <span className="text-sm text-muted">{content.texts.quickTourMinutes}</span>
            <span className="text-lg font-semibold">Quick Tour</span>
            <span>{content.texts.quickTourText}</span>
          </button>
          <button type="button" className={`${card} md:col-span-2`} data-guide-target="guide-troubleshooting" onClick={onTroubleshooting}>
            <span className="text-sm text-muted">Question-based answers</span>
            <span className="text-lg font-semibold">Troubleshooting & Controls</span>
            <span>{content.texts.troubleshootingText}</span>
          </button>
        </div>
        <aside className="space-y-4">
          <div className="flex items-center justify-between">
            <h2 className="text-lg font-semibold">Before you begin</h2>
            <button type="button" className="text-sm underline" onClick={() => onStart('complete', first?.id)}>
              Start over
            </button>
          </div>
          <p>Gather the reviewed source information before entering a lease. If an accounting choice is uncertain, stop and confirm it with the responsible reviewer.</p>
          <ul className="space-y-1">
            {content.beforeYouBegin.map((t) => (
              <li key={t} className="flex gap-2">
                <span aria-hidden="true">✓</span>
                {t}
              </li>
            ))}
          </ul>
          <h2 className="text-lg font-semibold">Jump to a chapter</h2>
          <ul className="grid grid-cols-2 gap-1">
            {content.chapters.map((c) => (
              <li key={c.id}>
                <button type="button" className="text-left hover:underline" onClick={() => onStart('complete', content.slidesOfChapter(c.id)[0]?.id)}>
                  {two(c.order)}. {c.title}
                </button>
              </li>
            ))}
          </ul>
        </aside>
      </div>
    </div>
  );
}
