import { act, cleanup, render } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { ScanCue } from './ScanCue.tsx';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

it('sweeps only while the window has the keyboard, shown for 10 s and hidden for 5 minutes', () => {
  vi.useFakeTimers();
  let focused = false;
  vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
  const { container } = render(<ScanCue />);
  const sweep = () => container.querySelector('.sc-cue__sweep');
  expect(sweep()!.classList.contains('is-moving')).toBe(false);
  act(() => {
    focused = true;
    window.dispatchEvent(new Event('focus'));
  });
  expect(sweep()!.classList.contains('is-moving')).toBe(true);
  act(() => vi.advanceTimersByTime(10_000));
  expect(sweep()).toBeNull();
  act(() => vi.advanceTimersByTime(5 * 60_000));
  expect(sweep()!.classList.contains('is-moving')).toBe(true);
  act(() => {
    focused = false;
    window.dispatchEvent(new Event('blur'));
  });
  expect(sweep()!.classList.contains('is-moving')).toBe(false);
});
