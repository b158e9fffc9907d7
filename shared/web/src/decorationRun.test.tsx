import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { DECORATION_RUN_MS, useDecorationRun, useWindowActive, windowIsActive } from './decorationRun.ts';
import { LoadingIndicator, loadLoadingDrawings } from './LoadingIndicator.tsx';

// The window's state as the page sees it: visible or hidden, with or without the keyboard.
let visibility: DocumentVisibilityState = 'visible';
let focused = true;

function setWindow(next: { visible?: boolean; focused?: boolean }) {
  act(() => {
    if (next.visible !== undefined) {
      visibility = next.visible ? 'visible' : 'hidden';
      document.dispatchEvent(new Event('visibilitychange'));
    }
    if (next.focused !== undefined) {
      focused = next.focused;
      window.dispatchEvent(new Event(next.focused ? 'focus' : 'blur'));
    }
  });
}

beforeEach(() => {
  visibility = 'visible';
  focused = true;
  vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
  vi.useFakeTimers();
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function Run() {
  return <span data-testid="run">{String(useDecorationRun())}</span>;
}

function Active() {
  return <span data-testid="active">{String(useWindowActive())}</span>;
}

const run = () => screen.getByTestId('run').textContent;

describe('windowIsActive', () => {
  it.each([
    ['visible', true, true],
    ['visible', false, false],
    ['hidden', true, false],
    ['hidden', false, false],
  ] as const)('is %s and focused %s: %s', (state, hasFocus, expected) => {
    visibility = state;
    focused = hasFocus;
    expect(windowIsActive()).toBe(expected);
  });
});

describe('useDecorationRun', () => {
  it('moves from mount in an active window for the run, then rests', () => {
    render(<Run />);
    expect(run()).toBe('true');
    act(() => vi.advanceTimersByTime(DECORATION_RUN_MS - 1));
    expect(run()).toBe('true');
    act(() => vi.advanceTimersByTime(1));
    expect(run()).toBe('false');
  });

  it('rests from mount in a window without the keyboard, and moves again for a run when given it', () => {
    focused = false;
    render(<Run />);
    expect(run()).toBe('false');
    setWindow({ focused: true });
    expect(run()).toBe('true');
    act(() => vi.advanceTimersByTime(DECORATION_RUN_MS));
    expect(run()).toBe('false');
  });

  it('stops at once when the window loses the keyboard or is hidden', () => {
    render(<Run />);
    setWindow({ focused: false });
    expect(run()).toBe('false');
    setWindow({ focused: true });
    expect(run()).toBe('true');
    setWindow({ visible: false });
    expect(run()).toBe('false');
  });

  it('counts a new run from the latest time the window became active', () => {
    render(<Run />);
    act(() => vi.advanceTimersByTime(DECORATION_RUN_MS - 1000));
    setWindow({ focused: false });
    setWindow({ focused: true });
    act(() => vi.advanceTimersByTime(DECORATION_RUN_MS - 1));
    expect(run()).toBe('true');
    act(() => vi.advanceTimersByTime(1));
    expect(run()).toBe('false');
  });

  it('leaves no timer behind when it unmounts', () => {
    const { unmount } = render(<Run />);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('useWindowActive', () => {
  it('follows the window without a time limit', () => {
    render(<Active />);
    act(() => vi.advanceTimersByTime(10 * DECORATION_RUN_MS));
    expect(screen.getByTestId('active').textContent).toBe('true');
    setWindow({ focused: false });
    expect(screen.getByTestId('active').textContent).toBe('false');
  });
});

describe('LoadingIndicator at rest', () => {
  beforeAll(() => loadLoadingDrawings());
  const frame = () => screen.getByRole('status').querySelector('[data-frame]')!.getAttribute('data-frame');

  it('steps its text frames only during the run and then shows the first frame without a timer', () => {
    render(<LoadingIndicator variant="ascii-line" speed={1} />);
    act(() => vi.advanceTimersByTime(250));
    expect(frame()).toBe('1');
    act(() => vi.advanceTimersByTime(DECORATION_RUN_MS));
    expect(frame()).toBe('0');
    const timers = vi.getTimerCount();
    act(() => vi.advanceTimersByTime(5000));
    expect(frame()).toBe('0');
    expect(timers).toBe(0);
  });

  it('does not step in a window without the keyboard', () => {
    focused = false;
    render(<LoadingIndicator variant="ascii" speed={1} />);
    act(() => vi.advanceTimersByTime(2000));
    expect(frame()).toBe('0');
    expect(vi.getTimerCount()).toBe(0);
  });
});
