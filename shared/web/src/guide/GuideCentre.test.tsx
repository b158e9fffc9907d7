import { act, cleanup, configure, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { GuideCentre } from './GuideCentre.tsx';
import { createGuideContent, type GuideProgress } from './guideContent.ts';
import type { GuideLandingProps } from './GuideLanding.tsx';
import type { GuideSlideViewerProps } from './GuideSlideViewer.tsx';
import type { GuideTroubleshootingProps } from './GuideTroubleshooting.tsx';

// The guide renders a large tree in jsdom, and on a loaded machine its first render and
// role queries take seconds of CPU: each test waits for the state it looks for as long
// as a hang takes to show, not the library's one second or the runner's five.
configure({ asyncUtilTimeout: 30_000 });
vi.setConfig({ testTimeout: 60_000 });
afterEach(cleanup);

const content = createGuideContent({
  contentVersion: 'v1',
  folder: './guide/test/',
  texts: {
    eyebrow: 'Tolvar Test',
    lead: 'Lead.',
    searchLabel: 'Search the test guide',
    newcomerTitle: 'New?',
    newcomerText: 'Start here.',
    quickTourMinutes: 'About 5 minutes',
    quickTourText: 'Short.',
    troubleshootingText: 'Why blocked.',
    openPageBlocked: { label: 'Current draft protected', reason: 'Finish or save the current draft before opening a different page.' },
  },
  stage: {
    texts: {
      loadingManifest: 'Loading the test images…',
      manifestFailed: () => 'The test images could not load.',
      missingImage: (title) => `No image for “${title}”.`,
      stageLabel: 'Test screenshot.',
      imageLoading: 'Loading the image…',
      imageFailed: 'Image could not load',
      footnote: (w, h) => `${w} × ${h} test image.`,
    },
  },
  chapters: [{ id: 'one', title: 'Start', order: 1, estimatedMinutes: 4 }],
  screenshots: [{ id: 'home', altText: 'Home screen' }],
  slides: ['first', 'second', 'third'].map((id, i) => ({
    id,
    chapterId: 'one',
    screenshotId: 'home',
    page: 'home',
    title: `Slide ${id}`,
    sentence: `Sentence ${id}.`,
    steps: ['Do it'],
    whyItMatters: 'Because.',
    expectedResult: 'Done.',
    quickTour: i !== 1,
    callouts: [
      { targetId: 'a', label: 'Area A', explanation: 'A.' },
      { targetId: 'b', label: 'Area B', explanation: 'B.' },
    ],
  })),
  pageEntrySlides: { home: 'second' },
  troubleshooting: [{ id: 't', question: 'Why?', answer: 'So.', slideIds: ['third'], page: 'home', searchTerms: [] }],
  beforeYouBegin: ['A list of leases'],
});

const goodManifest = {
  schemaVersion: 1,
  contentVersion: 'v1',
  generatedAt: '2026-12-14T10:00:00.000Z',
  capture: { viewportWidth: 1280, viewportHeight: 720, deviceScaleFactor: 1, masterWidth: 1280, masterHeight: 720, locale: 'en-ZA', timezoneId: 'Africa/Johannesburg' },
  screenshots: [
    {
      id: 'home',
      cleanMasterFilename: 'home.png',
      width: 1280,
      height: 720,
      appFilename: 'home.webp',
      appWidth: 1280,
      appHeight: 720,
      byteSize: 10,
      targets: [{ targetId: 'a', x: 0.1, y: 0.1, width: 0.2, height: 0.2 }],
    },
  ],
};

const serve = (body: unknown) => vi.fn(async () => new Response(JSON.stringify(body)));

function open(extra: Partial<Parameters<typeof GuideCentre>[0]> = {}) {
  const onProgressChange = vi.fn<(p: GuideProgress) => void>();
  const onClose = vi.fn();
  render(
    <GuideCentre
      content={content}
      originPage="home"
      onClose={onClose}
      onOpenPage={() => {}}
      onProgressChange={onProgressChange}
      fetchFn={serve(goodManifest)}
      {...extra}
    />,
  );
  return { onProgressChange, onClose };
}

describe('GuideCentre', () => {
  it('walks the Quick Tour from the home view, skipping slides outside it', async () => {
    const { onProgressChange } = open();
    expect(screen.getByText('Help for this page')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /Quick Tour/ }));
    await screen.findByRole('button', { name: 'Callout 1: Area A' });
    expect(screen.getByText('Slide 1 of 2')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    expect(screen.getByText('Slide 2 of 2')).toBeTruthy();
    expect(screen.getByRole('heading', { name: 'Slide third' })).toBeTruthy();
    expect(onProgressChange.mock.calls.map(([p]) => p)).toEqual([
      { view: 'quick-tour', slideId: 'first' },
      { view: 'quick-tour', slideId: 'third' },
    ]);
  });

  it('shows only the callouts whose target the screenshot has', async () => {
    open({ initialProgress: { view: 'complete', slideId: 'first' } });
    await screen.findByRole('button', { name: 'Callout 1: Area A' });
    expect(screen.queryByRole('button', { name: 'Callout 2: Area B' })).toBeNull();
    // The written list still carries both.
    expect(screen.getByText('Area B')).toBeTruthy();
  });

  it.each([
    ['a stale manifest', { ...goodManifest, contentVersion: 'v2' }, 'Guide screenshot manifest is missing, stale, or unsupported.'],
    ['a manifest with bad geometry', { ...goodManifest, screenshots: [{ ...goodManifest.screenshots[0], targets: [{ targetId: 'a', x: 0.9, y: 0, width: 0.2, height: 0.1 }] }] }, 'Guide manifest contains invalid target geometry.'],
  ])('keeps the written slide when given %s', async (_name, manifest, error) => {
    open({ initialProgress: { view: 'complete', slideId: 'second' }, fetchFn: serve(manifest) });
    const alert = await screen.findByText(`Screenshot assets could not be loaded: ${error}. The complete written guide remains available.`);
    expect(alert).toBeTruthy();
    expect(screen.getByText('Screenshot unavailable')).toBeTruthy();
    expect(screen.getByText('Sentence second.')).toBeTruthy();
    expect(screen.getByRole('button', { name: /Area A/ })).toBeTruthy();
  });

  it('zooms in steps to 300% and back to 100%', async () => {
    open({ initialProgress: { view: 'complete', slideId: 'first' } });
    await screen.findByRole('button', { name: 'Callout 1: Area A' });
    for (let i = 0; i < 8; i++) fireEvent.click(screen.getByRole('button', { name: 'Zoom in' }));
    expect(screen.getByTestId('guide-zoom').textContent).toBe('300%');
    fireEvent.click(screen.getByRole('button', { name: 'Reset zoom' }));
    expect(screen.getByTestId('guide-zoom').textContent).toBe('100%');
  });

  it('changes slide with the arrow keys at 100% and pans instead when zoomed', async () => {
    open({ initialProgress: { view: 'complete', slideId: 'first' } });
    await screen.findByRole('button', { name: 'Callout 1: Area A' });
    const stage = screen.getByTestId('guide-stage');
    fireEvent.keyDown(stage, { key: 'ArrowRight' });
    expect(screen.getByText('Slide 2 of 3')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Zoom in' }));
    fireEvent.keyDown(stage, { key: 'ArrowRight' });
    expect(screen.getByText('Slide 2 of 3')).toBeTruthy();
  });

  it('does not close when Escape is pressed in the search field, and closes otherwise', () => {
    const { onClose } = open();
    const field = screen.getByPlaceholderText('Search for a task or question');
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('makes the open-page buttons inert while the host protects a draft', () => {
    const onOpenPage = vi.fn();
    open({ initialProgress: { view: 'troubleshooting', slideId: 'first' }, canOpenPage: () => false, onOpenPage });
    const button = screen.getByRole('button', { name: 'Current draft protected' });
    expect(button.getAttribute('title')).toBe('Finish or save the current draft before opening a different page.');
    fireEvent.click(button);
    expect(onOpenPage).not.toHaveBeenCalled();
    expect(screen.getByText('1 control answer')).toBeTruthy();
  });

  it('opens the full image as a dialog and returns focus on close', async () => {
    open({ initialProgress: { view: 'complete', slideId: 'first' } });
    await screen.findByRole('button', { name: 'Callout 1: Area A' });
    const opener = screen.getByRole('button', { name: 'Full image' });
    opener.focus();
    fireEvent.click(opener);
    const dialog = screen.getByRole('dialog', { name: 'Full image: Slide first' });
    expect(document.activeElement).toBe(within(dialog).getByRole('button', { name: 'Close full image' }));
    await act(async () => fireEvent.keyDown(document.body, { key: 'Escape' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Full image' }));
  });
});

describe('GuideCentre with a program’s own views and walkthrough progress', () => {
  // Views that show what they were given and offer the moves as plain buttons.
  function Landing(props: GuideLandingProps) {
    return (
      <div>
        <p>Own home from {props.entrySlide.id}</p>
        <p>Saved at {props.savedProgress?.slideId ?? 'nothing'}</p>
        <button type="button" onClick={() => props.onStart('complete', 'third')}>To third</button>
        <button type="button" onClick={() => props.onStart('complete', props.savedProgress?.slideId, { keepStage: true })}>Resume</button>
        <button type="button" onClick={props.onStartOver}>Again</button>
        <button type="button" onClick={props.onTroubleshooting}>Questions</button>
      </div>
    );
  }
  function Troubleshooting(props: GuideTroubleshootingProps) {
    const entry = props.content.troubleshooting[0]!;
    return (
      <div>
        <p>Own questions</p>
        <button type="button" onClick={() => props.onOpenPage(props.content.slideById(entry.slideIds[0]), entry)}>Open entry page</button>
        <button type="button" onClick={props.onHome}>Home</button>
      </div>
    );
  }
  function SlideViewer(props: GuideSlideViewerProps) {
    return (
      <div>
        <p>
          Own slide {props.slide.id} at {props.progress.zoom} {String(props.progress.expandedDetail)} of {props.slides.length}
        </p>
        <button type="button" onClick={() => props.onUpdate({ zoom: 2, expandedDetail: true })}>Zoom and detail</button>
        <button type="button" onClick={() => props.onSlide('first')}>To first</button>
        <button type="button" onClick={props.onHome}>Home</button>
        <button type="button" onClick={props.onTroubleshooting}>Questions</button>
      </div>
    );
  }
  const own = { Landing, Troubleshooting, SlideViewer, walkthroughProgress: true };

  it('draws the program’s views in its own frame, starting from the given entry slide', () => {
    const { container } = render(
      <GuideCentre content={content} originPage="elsewhere" entrySlide={content.slideById('third')} onClose={() => {}} onOpenPage={() => {}} {...own} className="own-frame" testId="own-guide" />,
    );
    expect(screen.getByText('Own home from third')).toBeTruthy();
    expect(screen.getByText('Saved at nothing')).toBeTruthy();
    expect(container.querySelector('.own-frame')?.getAttribute('data-testid')).toBe('own-guide');
  });

  it('reports the walkthrough place with its zoom and detail, never the home or troubleshooting view', () => {
    const onStartOver = vi.fn();
    const { onProgressChange } = open({ ...own, savedProgress: { view: 'complete', slideId: 'second', zoom: 3, expandedDetail: false }, onStartOver });
    expect(screen.getByText('Saved at second')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'To third' }));
    expect(screen.getByText('Own slide third at 1 false of 3')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Zoom and detail' }));
    expect(screen.getByText('Own slide third at 2 true of 3')).toBeTruthy();
    // Home and troubleshooting keep the place as it is, unreported.
    fireEvent.click(screen.getByRole('button', { name: 'Home' }));
    fireEvent.click(screen.getByRole('button', { name: 'Questions' }));
    fireEvent.click(screen.getByRole('button', { name: 'Home' }));
    // Resuming keeps the zoom and detail; any other move starts at 100% with the detail closed.
    fireEvent.click(screen.getByRole('button', { name: 'Resume' }));
    expect(screen.getByText('Own slide second at 2 true of 3')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'To first' }));
    fireEvent.click(screen.getByRole('button', { name: 'Home' }));
    fireEvent.click(screen.getByRole('button', { name: 'Again' }));
    expect(onStartOver).toHaveBeenCalledTimes(1);
    expect(onProgressChange.mock.calls.map(([p]) => p)).toEqual([
      { view: 'complete', slideId: 'third', zoom: 1, expandedDetail: false },
      { view: 'complete', slideId: 'third', zoom: 2, expandedDetail: true },
      { view: 'complete', slideId: 'second', zoom: 2, expandedDetail: true },
      { view: 'complete', slideId: 'first', zoom: 1, expandedDetail: false },
      { view: 'complete', slideId: 'first', zoom: 1, expandedDetail: false },
    ]);
  });

  it('starts from a remembered zoom and opens a troubleshooting entry’s own page', () => {
    const onOpenPage = vi.fn();
    open({ ...own, initialProgress: { view: 'complete', slideId: 'second', zoom: 2.5, expandedDetail: true }, onOpenPage });
    expect(screen.getByText('Own slide second at 2.5 true of 3')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Questions' }));
    fireEvent.click(screen.getByRole('button', { name: 'Open entry page' }));
    expect(onOpenPage).toHaveBeenCalledWith(content.slideById('third'), content.troubleshooting[0]);
  });
});
