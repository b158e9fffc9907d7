// The question-based view: each control question with its answer, its slide and its live page.
import { useState } from 'react';
import type { GuideTroubleshootingProps } from '@tolvar/web/guide/GuideTroubleshooting.tsx';

export function TaxGuideTroubleshooting({ content, onShowSlide, onOpenPage, onHome, onClose }: GuideTroubleshootingProps) {
  const [query, setQuery] = useState('');
  const topics = content.searchTroubleshooting(query);
  return (
    <div className="tax-guide-troubleshooting-view">
      <header className="tax-guide-header">
        <div>
          <p className="tax-guide-kicker">Guide Centre</p>
          <h1 className="tax-guide-title">Troubleshooting &amp; Controls</h1>
        </div>
        <div className="tax-guide-actions">
          <button type="button" className="tax-button" onClick={onHome}>
            Guide home
          </button>
          <button type="button" className="tax-button" autoFocus onClick={onClose}>
            Close guide
          </button>
        </div>
      </header>
      <div className="tax-guide-topics" data-guide-target="tax-guide-troubleshooting">
        <label className="tax-guide-search">
          <span className="sr-only">Search troubleshooting and controls</span>
          <input type="search" value={query} aria-label="Search troubleshooting and controls" onChange={(e) => setQuery(e.target.value)} />
        </label>
        <p aria-live="polite" className="tax-guide-count">
          {topics.length} control {topics.length === 1 ? 'answer' : 'answers'}
        </p>
        {topics.length === 0 && (
          <p>
            No control question matches “{query.trim()}”. Try a shorter search such as “save”, “warnings”, or “deferred”.
          </p>
        )}
        <ul>
          {topics.map((t) => (
            <li key={t.id} className="tax-guide-topic">
              <h2>{t.question}</h2>
              <p>{t.answer}</p>
              <div className="tax-guide-actions">
                <button type="button" className="tax-button tax-button-small" onClick={() => onShowSlide(t.slideIds[0])}>
                  Show relevant slide
                </button>
                <button type="button" className="tax-button tax-button-small" onClick={() => onOpenPage(content.slideById(t.slideIds[0]), t)}>
                  Open this page in the app
                </button>
              </div>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
