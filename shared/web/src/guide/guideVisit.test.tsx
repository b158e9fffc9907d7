import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { lazy, useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { GuideLoading, GuideVisitFrame, ParkedGuideBar, useGuideVisit } from './guideVisit.tsx';

afterEach(cleanup);

// A guide whose script arrives when the test lets it.
let release: () => void = () => {};
const LazyGuide = lazy(
  () =>
    new Promise<{ default: (p: { onClose(): void; onPark(): void }) => JSX.Element }>((resolve) => {
      release = () =>
        resolve({
          default: ({ onClose, onPark }) => (
            <div role="dialog" aria-label="Test guide">
              <button type="button" onClick={onPark}>Open live page</button>
              <button type="button" onClick={onClose}>Close guide</button>
            </div>
          ),
        });
    }),
);

function Host({ removeOpener = false }: { removeOpener?: boolean }) {
  const visit = useGuideVisit<string>('[data-guide-target="header-guide"]');
  const [page, setPage] = useState('home');
  const [gone, setGone] = useState(false);
  return (
    <GuideVisitFrame
      visit={visit.visit}
      loading={<GuideLoading text="Loading Guide Centre…" guideTarget="guide-loading" />}
      guide={() => (
        <LazyGuide
          onPark={() => {
            visit.park();
            setPage('other');
          }}
          onClose={() => {
            const origin = visit.close();
            if (origin) setPage(origin);
            if (removeOpener) setGone(true);
          }}
        />
      )}
    >
      {visit.visit?.status === 'parked' && <ParkedGuideBar text="Guide parked." onReturn={visit.resume} guideTarget="guide-return" />}
      <p>Page {page}</p>
      <button type="button" data-guide-target="header-guide">Guide</button>
      {!gone && (
        <button type="button" onClick={() => visit.open(() => ({ status: 'open', origin: page, progress: { view: 'landing', slideId: '' } }))}>
          Open from here
        </button>
      )}
    </GuideVisitFrame>
  );
}

describe('a guide visit', () => {
  it('opens over hidden pages, parks on a live page, returns and closes back to where it began', async () => {
    render(<Host />);
    const opener = screen.getByRole('button', { name: 'Open from here' });
    opener.focus();
    fireEvent.click(opener);
    expect(screen.getByText('Loading Guide Centre…').getAttribute('data-guide-target')).toBe('guide-loading');
    const pages = screen.getByText('Page home', { selector: 'p' }).parentElement!;
    expect(pages.hidden).toBe(true);
    expect(pages.hasAttribute('inert')).toBe(true);
    await act(async () => release());
    fireEvent.click(await screen.findByRole('button', { name: 'Open live page' }));
    expect(screen.getByText('Page other')).toBeTruthy();
    expect(pages.hidden).toBe(false);
    fireEvent.click(screen.getByRole('button', { name: 'Back to guide' }));
    fireEvent.click(screen.getByRole('button', { name: 'Close guide' }));
    expect(screen.getByText('Page home')).toBeTruthy();
    expect(pages.hasAttribute('inert')).toBe(false);
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Open from here' }));
  });

  it('gives the focus to the fallback control when the opener is gone', async () => {
    render(<Host removeOpener />);
    const opener = screen.getByRole('button', { name: 'Open from here' });
    opener.focus();
    fireEvent.click(opener);
    await act(async () => release());
    fireEvent.click(await screen.findByRole('button', { name: 'Close guide' }));
    expect(document.activeElement?.getAttribute('data-guide-target')).toBe('header-guide');
  });
});
