import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DECORATION_RUN_MS } from '@tolvar/web/decorationRun.ts';
import { LAUNCH_COMMANDS, type LaunchCommand, type ToolAvailability } from './commands.ts';
import { Launcher, type LauncherProps } from './Launcher.tsx';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

const notFound = (label: string, stem: string) =>
  `Could not find ${label} at '/opt/tolvar/${stem}'. Reinstall or rebuild the complete Tolvar Tools suite.`;

function rows(missing: Partial<Record<LaunchCommand, string>> = {}): ToolAvailability[] {
  return LAUNCH_COMMANDS.map((command) =>
    missing[command] !== undefined
      ? { command, available: false, reason: missing[command] ?? null }
      : { command, available: true, reason: null },
  );
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function setup(props: LauncherProps = {}) {
  const launch = vi.fn<(command: LaunchCommand) => Promise<unknown>>().mockResolvedValue('launched');
  const utils = render(
    <Launcher
      chooseGreeting={() => 'Happy Monday.'}
      startedWaitMs={20}
      loadAvailability={() => Promise.resolve(rows())}
      launch={launch}
      {...props}
    />,
  );
  return { launch: (props.launch as typeof launch | undefined) ?? launch, ...utils };
}

function card(command: LaunchCommand): HTMLButtonElement {
  const element = document.querySelector<HTMLButtonElement>(`button[data-command="${command}"].th-card`);
  if (!element) throw new Error(`no card for ${command}`);
  return element;
}

function readiness(): string {
  return document.querySelector('.th-readiness__label')?.textContent ?? '';
}

describe('Launcher page', () => {
  it('shows the header, the greeting, five tiles and the footer', async () => {
    setup();
    expect(screen.getByRole('img', { name: 'Tolvar' }).getAttribute('src')).toBe('/brand/tolvar-tools-mark.svg');
    expect(screen.getByText('Tolvar Tools')).toBeTruthy();
    expect(screen.getByText('v0.2.1')).toBeTruthy();
    expect(screen.getByRole('heading', { level: 1 }).textContent).toBe('Happy Monday.');
    expect(screen.getByText('Open the tool you need and get straight to work.')).toBeTruthy();
    const list = screen.getByRole('region', { name: 'Tolvar tools' });
    const cards = within(list).getAllByRole('button');
    expect(cards.map((c) => c.getAttribute('data-command'))).toEqual([
      'launch_adk',
      'launch_lease',
      'launch_tax',
      'launch_sanitizer',
      'launch_vat',
    ]);
    expect(cards.map((c) => c.querySelector('.th-card__number')?.textContent)).toEqual(['01', '02', '03', '04', '05']);
    expect(within(cards[4]!).getByText('Opens a chooser: Normal VAT or Fuelbook.')).toBeTruthy();
    const help = screen.getByRole('link', { name: /Help & Support/ });
    expect(help.getAttribute('href')).toMatch(/^mailto:[^?]+\?subject=Tolvar%20Tools%20Support$/);
    expect(screen.getByRole('link', { name: 'Suggest a tool' }).getAttribute('href')).toMatch(
      /^mailto:[^?]+\?subject=Tool%20Suggestion$/,
    );
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    expect(cards.every((c) => c.getAttribute('data-availability') === 'available')).toBe(true);
    expect(document.querySelector('.th-card__state')).toBeNull();
    expect(cards[0]!.getAttribute('aria-label')).toBe('Open Assetdesk');
  });

  it('shows Preparing while availability is pending and a click launches at once', async () => {
    const pending = deferred<ToolAvailability[]>();
    const { launch } = setup({ loadAvailability: () => pending.promise });
    const cards = document.querySelectorAll('.th-card');
    expect([...cards].map((c) => c.getAttribute('data-availability'))).toEqual(Array(5).fill('checking'));
    expect([...cards].every((c) => c.querySelector('.th-card__state')?.textContent?.startsWith('Preparing'))).toBe(
      true,
    );
    expect(readiness()).toBe('Checking local tools');
    fireEvent.click(card('launch_lease'));
    expect(launch).toHaveBeenCalledWith('launch_lease');
    await waitFor(() => expect(document.querySelector('.th-busy')).toBeNull());
  });

  it('marks a missing program Unavailable and shows its sentence without calling a command', async () => {
    const { launch } = setup({
      loadAvailability: () => Promise.resolve(rows({ launch_tax: notFound('Taxdesk', 'taxdesk') })),
    });
    await waitFor(() => expect(card('launch_tax').getAttribute('data-availability')).toBe('unavailable'));
    const tax = card('launch_tax');
    expect(tax.querySelector('.th-card__state')?.textContent).toBe('Unavailable');
    expect(tax.getAttribute('aria-label')).toBe('View why Taxdesk is unavailable');
    expect(tax.disabled).toBe(false);
    expect(readiness()).toBe('Some tools unavailable');
    fireEvent.click(tax);
    const alert = screen.getByRole('alert');
    expect(within(alert).getByText('Tool could not be opened').tagName).toBe('STRONG');
    expect(alert.textContent).toContain(notFound('Taxdesk', 'taxdesk'));
    expect(launch).not.toHaveBeenCalled();
  });

  it('uses the label fallback when an unavailable row has no reason', async () => {
    setup({ loadAvailability: () => Promise.resolve(rows({ launch_adk: undefined })) });
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    cleanup();
    setup({
      loadAvailability: () => Promise.resolve([{ command: 'launch_adk', available: false, reason: null }]),
    });
    await waitFor(() => expect(card('launch_adk').getAttribute('data-availability')).toBe('unavailable'));
    fireEvent.click(card('launch_adk'));
    expect(screen.getByRole('alert').textContent).toContain('Assetdesk is unavailable.');
  });

  it('shows every tile as unknown when the check fails; tiles stay clickable', async () => {
    const { launch } = setup({ loadAvailability: () => Promise.reject('Cannot resolve Launcher path: x') });
    await waitFor(() => expect(readiness()).toBe('Availability not checked'));
    expect(document.querySelector('.th-card__state')).toBeNull();
    expect(card('launch_adk').getAttribute('data-availability')).toBe('unknown');
    fireEvent.click(card('launch_adk'));
    expect(launch).toHaveBeenCalledWith('launch_adk');
    await waitFor(() => expect(document.querySelector('.th-busy')).toBeNull());
  });

  it('runs the launch flow: opening, starting for 2,800 ms, then idle; other tiles blocked', async () => {
    vi.useFakeTimers();
    const started = deferred<unknown>();
    const launch = vi.fn(() => started.promise);
    render(
      <Launcher chooseGreeting={() => 'Hi.'} loadAvailability={() => Promise.resolve(rows())} launch={launch} />,
    );
    await act(async () => {});
    fireEvent.click(card('launch_tax'));
    expect(document.querySelector('.th-busy')?.textContent).toBe('Opening Taxdesk…');
    const tax = card('launch_tax');
    expect(tax.disabled).toBe(true);
    expect(tax.getAttribute('aria-label')).toBe('Opening Taxdesk');
    expect(tax.querySelector('.th-card__state')?.textContent).toBe('Opening…');
    expect(tax.querySelector('.th-spinner')).toBeTruthy();
    expect(card('launch_adk').disabled).toBe(true);
    expect(card('launch_adk').className).toContain('is-blocked');
    expect(screen.getByRole('region', { name: 'Tolvar tools' }).getAttribute('aria-busy')).toBe('true');
    fireEvent.click(card('launch_adk'));
    expect(launch).toHaveBeenCalledTimes(1);

    await act(async () => {
      started.resolve('launched');
    });
    expect(document.querySelector('.th-busy')?.textContent).toBe('Starting Taxdesk…');
    await act(async () => {
      vi.advanceTimersByTime(2799);
    });
    expect(document.querySelector('.th-busy')).not.toBeNull();
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    expect(document.querySelector('.th-busy')).toBeNull();
    expect(card('launch_adk').disabled).toBe(false);
    expect(card('launch_tax').getAttribute('aria-label')).toBe('Open Taxdesk');
  });

  it('shows the native sentence of a failed launch exactly, or the fallback', async () => {
    const sentence = 'Failed to launch Leasedesk: Permission denied';
    const launch = vi.fn().mockRejectedValueOnce(sentence).mockRejectedValueOnce(42);
    setup({ launch });
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    fireEvent.click(card('launch_lease'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe(`Tool could not be opened${sentence}`));
    expect(document.querySelector('.th-busy')).toBeNull();
    fireEvent.click(card('launch_lease'));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toContain('Failed to launch Leasedesk.'));
  });

  it('ignores the second of two quick clicks on two tiles', async () => {
    const { launch } = setup();
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    act(() => {
      card('launch_adk').click();
      card('launch_lease').click();
    });
    expect(launch).toHaveBeenCalledTimes(1);
    expect(launch).toHaveBeenCalledWith('launch_adk');
    await waitFor(() => expect(document.querySelector('.th-busy')).toBeNull());
  });

  it('drops an availability result that arrives after the page has gone away', async () => {
    const pending = deferred<ToolAvailability[]>();
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { unmount } = setup({ loadAvailability: () => pending.promise });
    unmount();
    await act(async () => pending.resolve(rows()));
    expect(errors).not.toHaveBeenCalled();
    errors.mockRestore();
  });
});

describe('VAT chooser', () => {
  it('opens from the VAT tile with its texts and closes on Cancel', async () => {
    const { launch } = setup();
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    fireEvent.click(card('launch_vat'));
    const dialog = screen.getByRole('dialog', { name: 'What do you need?' });
    expect(within(dialog).getByText('Vatdesk')).toBeTruthy();
    expect(
      within(dialog).getByText(
        'Choose Normal VAT for VAT201 reconciliations, or Fuelbook for farming diesel refund working papers.',
      ),
    ).toBeTruthy();
    expect(within(dialog).getByText('VAT201 vs books reconciliation')).toBeTruthy();
    expect(within(dialog).getByText('SARS diesel refund support pack')).toBeTruthy();
    expect(within(dialog).getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Normal VATVAT201 vs books reconciliation',
      'FuelbookSARS diesel refund support pack',
      'Cancel',
    ]);
    expect(launch).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(within(dialog).getByRole('button', { name: /Normal VAT/ }));
    fireEvent.click(within(dialog).getByText('Cancel'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('closes on a backdrop click but not on a click inside the dialog', async () => {
    setup();
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    fireEvent.click(card('launch_vat'));
    fireEvent.click(screen.getByText('What do you need?'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(screen.getByTestId('vat-chooser-backdrop'));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('starts vatdesk from Normal VAT and closes after the launch succeeds', async () => {
    const started = deferred<unknown>();
    const launch = vi.fn(() => started.promise);
    setup({ launch });
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    // The started wait runs on the test's clock, so a busy machine cannot end it early.
    vi.useFakeTimers();
    fireEvent.click(card('launch_vat'));
    fireEvent.click(screen.getByRole('button', { name: /Normal VAT/ }));
    expect(launch).toHaveBeenCalledWith('launch_vat');
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getByText('Opening…')).toBeTruthy();
    expect(within(dialog).getByRole('status').textContent).toBe('Opening Vatdesk…');
    expect(within(dialog).getAllByRole('button').every((b) => (b as HTMLButtonElement).disabled)).toBe(true);
    expect(card('launch_vat').getAttribute('aria-label')).toBe('Opening Vatdesk');
    fireEvent.click(screen.getByTestId('vat-chooser-backdrop'));
    expect(screen.getByRole('dialog')).toBeTruthy();
    await act(async () => started.resolve('launched'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(document.querySelector('.th-busy')?.textContent).toBe('Starting Vatdesk…');
    await act(async () => {
      vi.advanceTimersByTime(20);
    });
    expect(document.querySelector('.th-busy')).toBeNull();
  });

  it('shows fuelbook’s sentence when it is missing and starts nothing; the chooser stays', async () => {
    const reason = notFound('Fuelbook', 'fuelbook');
    const { launch } = setup({ loadAvailability: () => Promise.resolve(rows({ launch_diesel: reason })) });
    await waitFor(() => expect(card('launch_vat').getAttribute('data-availability')).toBe('available'));
    fireEvent.click(card('launch_vat'));
    fireEvent.click(screen.getByRole('button', { name: /Fuelbook/ }));
    expect(launch).not.toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toContain(reason);
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: /Normal VAT/ }));
    expect(launch).toHaveBeenCalledWith('launch_vat');
    expect(screen.queryByRole('alert')).toBeNull();
    await waitFor(() => expect(document.querySelector('.th-busy')).toBeNull());
  });

  it('keeps the chooser open with its buttons enabled again after a failed launch', async () => {
    const launch = vi.fn().mockRejectedValue('Failed to launch Fuelbook: Exec format error');
    setup({ launch });
    await waitFor(() => expect(readiness()).toBe('Launcher ready'));
    fireEvent.click(card('launch_vat'));
    fireEvent.click(screen.getByRole('button', { name: /Fuelbook/ }));
    expect(launch).toHaveBeenCalledWith('launch_diesel');
    await waitFor(() => expect(screen.getByRole('alert').textContent).toContain('Exec format error'));
    const dialog = screen.getByRole('dialog');
    expect(within(dialog).getAllByRole('button').every((b) => !(b as HTMLButtonElement).disabled)).toBe(true);
    fireEvent.click(card('launch_vat'));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('marks the VAT tile Unavailable when both are missing and does not open the chooser', async () => {
    const vatReason = notFound('Vatdesk', 'vatdesk');
    const { launch } = setup({
      loadAvailability: () =>
        Promise.resolve(rows({ launch_vat: vatReason, launch_diesel: notFound('Fuelbook', 'fuelbook') })),
    });
    await waitFor(() => expect(card('launch_vat').getAttribute('data-availability')).toBe('unavailable'));
    fireEvent.click(card('launch_vat'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('alert').textContent).toContain(vatReason);
    expect(launch).not.toHaveBeenCalled();
  });

  it('shows Preparing on the VAT tile when one is checking and the other unavailable', async () => {
    setup({
      loadAvailability: () =>
        Promise.resolve([{ command: 'launch_diesel', available: false, reason: 'missing fuelbook' }]),
    });
    await waitFor(() => expect(card('launch_adk').getAttribute('data-availability')).toBe('checking'));
    await act(async () => {});
    expect(card('launch_vat').getAttribute('data-availability')).toBe('checking');
    expect(card('launch_vat').querySelector('.th-card__state')?.textContent).toBe('Preparing');
    expect(readiness()).toBe('Checking local tools');
  });
});

describe('margin decoration', () => {
  const decoration = () => document.querySelector('.th-decoration')!;

  it('moves for a few seconds in a window with the keyboard, stops when it loses it and moves again when given it back', () => {
    vi.useFakeTimers();
    let focused = true;
    vi.spyOn(document, 'hasFocus').mockImplementation(() => focused);
    try {
      setup();
      expect(decoration().classList.contains('is-moving')).toBe(true);
      act(() => vi.advanceTimersByTime(DECORATION_RUN_MS));
      expect(decoration().classList.contains('is-moving')).toBe(false);
      act(() => {
        focused = false;
        window.dispatchEvent(new Event('blur'));
        focused = true;
        window.dispatchEvent(new Event('focus'));
      });
      expect(decoration().classList.contains('is-moving')).toBe(true);
      act(() => {
        focused = false;
        window.dispatchEvent(new Event('blur'));
      });
      expect(decoration().classList.contains('is-moving')).toBe(false);
    } finally {
      vi.restoreAllMocks();
    }
  });
});
