import { act } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CRASH_PROBE_GLOBAL, crashBoundaryProps, mountProgram } from './mount.tsx';

afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

const LAUNCHER = { toolName: 'Sample Launcher' };
const BOOK = { toolName: 'Sample Book', secondaryLabel: 'Back to book list' };

describe('mounting a program', () => {
  it("gives the crash screen the program's toolName and secondary action", () => {
    expect(crashBoundaryProps(LAUNCHER)).toEqual({ toolName: 'Sample Launcher' });
    // A handler given without a secondary label adds nothing.
    expect(crashBoundaryProps(LAUNCHER, () => {})).toEqual({ toolName: 'Sample Launcher' });
    expect(crashBoundaryProps(BOOK)).toEqual({
      toolName: 'Sample Book',
      secondaryAction: { label: 'Back to book list' },
    });
    const close = () => {};
    expect(crashBoundaryProps(BOOK, close).secondaryAction).toEqual({
      label: 'Back to book list',
      onSelect: close,
    });
  });

  it('draws the page inside the crash boundary in the root element', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    document.body.innerHTML = '<div id="root"></div>';
    function Broken(): never {
      throw new Error('broken page');
    }
    let root: ReturnType<typeof mountProgram> | undefined;
    act(() => {
      root = mountProgram(LAUNCHER, <Broken />);
    });
    expect(document.querySelector('#root main.tolvar-crash')).toBeTruthy();
    expect(document.querySelector('pre')?.textContent).toContain('Tool: Sample Launcher');
    act(() => root?.unmount());
  });

  it('draws the page normally, and throws inside the boundary only when the crash probe is set', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    document.body.innerHTML = '<div id="root"></div>';
    let root: ReturnType<typeof mountProgram> | undefined;
    act(() => {
      root = mountProgram(BOOK, <p>vat page</p>);
    });
    expect(document.querySelector('#root p')?.textContent).toBe('vat page');
    act(() => root?.unmount());

    (globalThis as Record<string, unknown>)[CRASH_PROBE_GLOBAL] = 'probe failure';
    try {
      act(() => {
        root = mountProgram(BOOK, <p>vat page</p>);
      });
      expect(document.querySelector('pre')?.textContent).toContain('Message: probe failure');
      act(() => root?.unmount());
    } finally {
      delete (globalThis as Record<string, unknown>)[CRASH_PROBE_GLOBAL];
    }
  });
});
