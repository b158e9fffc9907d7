import { act } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CRASH_MOUNTS, CRASH_PROBE_GLOBAL, crashBoundaryProps, mountProgram } from './mount.tsx';

afterEach(() => {
  document.body.innerHTML = '';
  vi.restoreAllMocks();
});

describe('per-program mounting', () => {
  it('gives each program its toolName and secondary action', () => {
    expect(crashBoundaryProps('toolhub')).toEqual({ toolName: 'Tolvar Tools Launcher' });
    expect(crashBoundaryProps('vatdesk')).toEqual({ toolName: 'Tolvar Vatdesk' });
    expect(crashBoundaryProps('fuelbook')).toEqual({
      toolName: 'Tolvar Fuelbook',
      secondaryAction: { label: 'Back to Diesel home' },
    });
    const close = () => {};
    expect(crashBoundaryProps('assetdesk', close).secondaryAction).toEqual({
      label: 'Back to register picker',
      onSelect: close,
    });
    expect(Object.keys(CRASH_MOUNTS).sort()).toEqual(
      ['assetdesk', 'fuelbook', 'leasedesk', 'scrubber', 'taxdesk', 'toolhub', 'vatdesk'],
    );
  });

  it('draws the page inside the crash boundary in the root element', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    document.body.innerHTML = '<div id="root"></div>';
    function Broken(): never {
      throw new Error('broken page');
    }
    let root: ReturnType<typeof mountProgram> | undefined;
    act(() => {
      root = mountProgram('toolhub', <Broken />);
    });
    expect(document.querySelector('#root main.tolvar-crash')).toBeTruthy();
    expect(document.querySelector('pre')?.textContent).toContain('Tool: Tolvar Tools Launcher');
    act(() => root?.unmount());
  });

  it('draws the page normally, and throws inside the boundary only when the crash probe is set', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    document.body.innerHTML = '<div id="root"></div>';
    let root: ReturnType<typeof mountProgram> | undefined;
    act(() => {
      root = mountProgram('vatdesk', <p>vat page</p>);
    });
    expect(document.querySelector('#root p')?.textContent).toBe('vat page');
    act(() => root?.unmount());

    (globalThis as Record<string, unknown>)[CRASH_PROBE_GLOBAL] = 'probe failure';
    try {
      act(() => {
        root = mountProgram('vatdesk', <p>vat page</p>);
      });
      expect(document.querySelector('pre')?.textContent).toContain('Message: probe failure');
      act(() => root?.unmount());
    } finally {
      delete (globalThis as Record<string, unknown>)[CRASH_PROBE_GLOBAL];
    }
  });
});
