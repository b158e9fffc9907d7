import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CRASH_TEXTS, CrashBoundary, crashDetailsText } from './CrashBoundary.tsx';

function Thrower({ value }: { value: unknown }): never {
  throw value;
}

let consoleError: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  consoleError.mockRestore();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function detailsText(): string {
  return screen.getByLabelText('Error details').textContent ?? '';
}

describe('crashDetailsText', () => {
  it('gives nine lines for an error object with its stack and the component stack', () => {
    const error = new TypeError('bad value');
    error.stack = 'TypeError: bad value\n    at Tile (tile.tsx:1:1)';
    const text = crashDetailsText('Tolvar Tools Launcher', error, '\n    at Tile\n    at App\n');
    expect(text).toBe(
      [
        'Tolvar Tools error details',
        'Tool: Tolvar Tools Launcher',
        'Error name: TypeError',
        'Message: bad value',
        '',
        'Script stack:',
        'TypeError: bad value\n    at Tile (tile.tsx:1:1)',
        '',
        'Component stack:',
        'at Tile\n    at App',
      ].join('\n'),
    );
  });

  it('treats a thrown text as a message with the name Error and no stack', () => {
    const lines = crashDetailsText('T', 'plain failure', '').split('\n');
    expect(lines[2]).toBe('Error name: Error');
    expect(lines[3]).toBe('Message: plain failure');
    expect(lines[5]).toBe('Script stack:');
    expect(lines[6]).toBe('(not available)');
  });

  it('writes (no message) for an empty message and (not available) for a missing component stack', () => {
    const error = new Error('');
    error.stack = '';
    const lines = crashDetailsText('T', error, '   ').split('\n');
    expect(lines[3]).toBe('Message: (no message)');
    expect(lines[6]).toBe('(not available)');
    expect(lines[8]).toBe('Component stack:');
    expect(lines[9]).toBe('(not available)');
    expect(crashDetailsText('T', '', '').split('\n')[3]).toBe('Message: (no message)');
    expect(crashDetailsText('T', null, '').split('\n')[3]).toBe('Message: null');
  });
});

describe('CrashBoundary', () => {
  it('shows the page unchanged while it draws without failure', () => {
    render(
      <CrashBoundary toolName="Tolvar Tools Launcher">
        <p>page</p>
      </CrashBoundary>,
    );
    expect(screen.getByText('page')).toBeTruthy();
    expect(screen.queryByText('Something went wrong')).toBeNull();
  });

  it('replaces the page with the crash screen and logs one console line', () => {
    const { container } = render(
      <CrashBoundary toolName="Tolvar Tools Launcher">
        <Thrower value={new Error('boom')} />
      </CrashBoundary>,
    );
    const main = container.querySelector('main.tolvar-crash');
    expect(main).toBeTruthy();
    expect(main?.querySelector('style')?.textContent).toContain('--crash-paper');
    expect(screen.getByRole('heading', { name: 'Something went wrong' }).id).toBe('tolvar-crash-title');
    expect(screen.getByRole('region', { name: 'Something went wrong' })).toBeTruthy();
    expect(screen.getByText('Tolvar Tools')).toBeTruthy();
    expect(screen.getByText(CRASH_TEXTS.lead)).toBeTruthy();
    expect(screen.getByText(CRASH_TEXTS.workNote)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Reload Tolvar Tools' })).toBeTruthy();
    expect(screen.getByText('Technical details').tagName).toBe('SUMMARY');
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Reload Tolvar Tools',
      'Copy error details',
    ]);
    const text = detailsText();
    expect(text).toContain('Tool: Tolvar Tools Launcher');
    expect(text).toContain('Message: boom');
    expect(text).toMatch(/Component stack:\n.*Thrower/);
    const line = consoleError.mock.calls.find((call) => call[0] === '[Tolvar Tools Launcher] application render failed');
    expect(line).toBeTruthy();
    expect(line?.[1]).toBeInstanceOf(Error);
    expect(screen.getByRole('status').textContent).toBe('');
  });

  it('reloads through reloadApplication when given, else reloads the page', () => {
    const reload = vi.fn();
    render(
      <CrashBoundary toolName="T" reloadApplication={reload}>
        <Thrower value={new Error('x')} />
      </CrashBoundary>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Reload Tolvar Tools' }));
    expect(reload).toHaveBeenCalledTimes(1);
    cleanup();

    // The page's own reload: jsdom cannot load a page, so it reports the navigation the
    // reload started as not implemented, which is how the test sees that it was asked.
    const { virtualConsole } = (globalThis as unknown as { jsdom: { virtualConsole: NodeJS.EventEmitter } }).jsdom;
    const reported: string[] = [];
    const note = (error: Error) => reported.push(error.message);
    virtualConsole.on('jsdomError', note);
    try {
      render(
        <CrashBoundary toolName="T">
          <Thrower value={new Error('x')} />
        </CrashBoundary>,
      );
      reported.length = 0;
      fireEvent.click(screen.getByRole('button', { name: 'Reload Tolvar Tools' }));
      expect(reported.filter((message) => message.startsWith('Not implemented: navigation'))).toHaveLength(1);
    } finally {
      virtualConsole.off('jsdomError', note);
    }
  });

  it('copies the details with the clipboard interface and reports it', async () => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    render(
      <CrashBoundary toolName="Tolvar Tools Launcher">
        <Thrower value={new Error('boom')} />
      </CrashBoundary>,
    );
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Copy error details' }));
    });
    expect(writeText).toHaveBeenCalledWith(detailsText());
    expect(screen.getByRole('status').textContent).toBe('Error details copied.');
  });

  it('reports a failed copy when the clipboard refuses', async () => {
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText: vi.fn().mockRejectedValue(new Error('no')) } });
    render(
      <CrashBoundary toolName="T">
        <Thrower value="text thrown" />
      </CrashBoundary>,
    );
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Copy error details' }));
    });
    expect(screen.getByRole('status').textContent).toBe(
      'Copy failed. Select the details above and copy them manually.',
    );
  });

  it('falls back to the copy command without a clipboard and leaves no text area behind', async () => {
    vi.stubGlobal('navigator', { ...navigator, clipboard: undefined });
    const copied: string[] = [];
    const execCommand = vi.fn((command: string) => {
      const area = document.querySelector('textarea');
      if (command === 'copy' && area) copied.push(area.value);
      return false;
    });
    Object.defineProperty(document, 'execCommand', { configurable: true, value: execCommand });
    try {
      render(
        <CrashBoundary toolName="T">
          <Thrower value={new Error('boom')} />
        </CrashBoundary>,
      );
      await act(async () => {
        fireEvent.click(screen.getByRole('button', { name: 'Copy error details' }));
      });
      expect(execCommand).toHaveBeenCalledWith('copy');
      expect(copied).toEqual([detailsText()]);
      expect(screen.getByRole('status').textContent).toBe(
        'Copy failed. Select the details above and copy them manually.',
      );
      expect(document.querySelector('textarea')).toBeNull();

      execCommand.mockImplementation(() => true);
      await act(async () => {
        fireEvent.click(screen.getByRole('button', { name: 'Copy error details' }));
      });
      expect(screen.getByRole('status').textContent).toBe('Error details copied.');
      expect(document.querySelector('textarea')).toBeNull();
    } finally {
      delete (document as { execCommand?: unknown }).execCommand;
    }
  });

  it('shows the secondary action only when given; it runs its handler and draws the page again', () => {
    let fail = true;
    function Flaky() {
      if (fail) throw new Error('transient');
      return <p>recovered</p>;
    }
    const onSelect = vi.fn(() => {
      fail = false;
    });
    render(
      <CrashBoundary toolName="T" secondaryAction={{ label: 'Back to lease register', onSelect }}>
        <Flaky />
      </CrashBoundary>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Back to lease register' }));
    expect(onSelect).toHaveBeenCalledTimes(1);
    expect(screen.getByText('recovered')).toBeTruthy();
  });

  it('returns to the crash screen when the fault repeats after the secondary action', () => {
    function Counter(): never {
      const [n] = useState(0);
      throw new Error(`again ${n}`);
    }
    render(
      <CrashBoundary toolName="T" secondaryAction={{ label: 'Back' }}>
        <Counter />
      </CrashBoundary>,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Back' }));
    expect(screen.getByText('Something went wrong')).toBeTruthy();
  });
});
