// The first matching slides of a guide search, each with its chapter.
import type { GuideContent, GuideSlide } from '@tolvar/web/guide/guideContent.ts';

export function GuideSearchResults(props: { content: GuideContent; results: GuideSlide[]; countText: string; onChoose: (slide: GuideSlide) => void }) {
  const chapterTitle = (id: string) => props.content.chapters.find((c) => c.id === id)?.title ?? '';
  return (
    <div className="tax-guide-results">
      <p aria-live="polite" className="tax-guide-count">
        {props.countText}
      </p>
      <ul>
        {props.results.slice(0, 8).map((s) => (
          <li key={s.id}>
            <button type="button" className="tax-guide-result" onClick={() => props.onChoose(s)}>
              <span className="tax-guide-result-title">{s.title}</span>
              <span className="tax-guide-result-chapter">{chapterTitle(s.chapterId)}</span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
