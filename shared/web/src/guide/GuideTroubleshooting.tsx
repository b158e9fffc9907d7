// Question-based answers, each leading to the slide that explains it or to the live page.
import { useState } from 'react';
import type { GuideContent, GuideSlide, GuideTroubleshootingEntry } from './guideContent.ts';
import { GuideSearchField } from './GuideSearchField.tsx';
import { OpenPageButton } from './OpenPageButton.tsx';

export interface GuideTroubleshootingProps {
  content: GuideContent;
  onShowSlide: (slideId: string) => void;
  /** Opens the live page of an entry's first slide. */
  onOpenPage: (slide: GuideSlide, entry: GuideTroubleshootingEntry) => void;
  canOpenPage: (slide: GuideSlide) => boolean;
  onHome: () => void;
  onClose: () => void;
}

export function GuideTroubleshooting({ content, onShowSlide, onOpenPage, canOpenPage, onHome, onClose }: GuideTroubleshootingProps) {
  const [query, setQuery] = useState('');
  const entries = content.searchTroubleshooting(query);
  return (
    <div className="mx-auto flex h-full max-w-5xl flex-col gap-4 p-6">
      <header className="flex items-start justify-between gap-4">
        <div>
          <p className="text-sm uppercase tracking-wide text-muted">Guide Centre</p>
          <h1 className="text-2xl font-semibold">Troubleshooting & Controls</h1>
        </div>
        <div className="flex gap-2">
          <button type="button" onClick={onHome} className="rounded border border-line px-3 py-1">
            Guide home
          </button>
          <button type="button" autoFocus data-guide-target="guide-close" onClick={onClose} className="rounded border border-line px-3 py-1">
            Close guide
          </button>
        </div>
      </header>
      <GuideSearchField label={content.texts.searchLabel} value={query} onChange={setQuery} />
      <p aria-live="polite">
        {entries.length} control {entries.length === 1 ? 'answer' : 'answers'}
      </p>
      <ul data-guide-target="guide-troubleshooting-list" className="flex-1 space-y-3 overflow-y-auto">
        {entries.map((e) => {
          const slide = content.slideById(e.slideIds[0]);
          return (
            <li key={e.id} className="rounded border border-line bg-surface p-4">
              <p className="font-semibold">{e.question}</p>
              <p>{e.answer}</p>
              <div className="mt-2 flex gap-2">
                <button type="button" onClick={() => onShowSlide(slide.id)} className="rounded border border-line px-2">
                  Show relevant slide
                </button>
                <OpenPageButton enabled={canOpenPage(slide)} onClick={() => onOpenPage(slide, e)} blocked={content.texts.openPageBlocked} />
              </div>
            </li>
          );
        })}
      </ul>
    </div>
  );
}
