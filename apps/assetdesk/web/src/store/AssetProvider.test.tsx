import { act, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { AssetProvider, useAssetActions, useAssetState } from './AssetProvider.tsx';
import { FakeClock } from './fakeClock.ts';
import type { ShellSession } from './shellSession.ts';

describe('AssetProvider', () => {
  it('refuses the hooks outside the provider', () => {
    const quiet = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useAssetState())).toThrow('useAssetState must be used inside <AssetProvider>');
    expect(() => renderHook(() => useAssetActions())).toThrow('useAssetActions must be used inside <AssetProvider>');
    quiet.mockRestore();
  });

  it('shows the state as actions change it and tells the shell of the close', async () => {
    const shell: ShellSession = { rememberOpenRegisterPath: vi.fn(), logRegisterClose: vi.fn(), detectReloadWithOpenRegister: vi.fn() };
    let actions: ReturnType<typeof useAssetActions> | undefined;
    function Probe() {
      const state = useAssetState();
      actions = useAssetActions();
      return <p data-testid="state">{state.error ?? (state.isLoading ? 'loading' : 'idle')}</p>;
    }
    render(
      <AssetProvider options={{ clock: new FakeClock(new Date()), shell }}>
        <Probe />
      </AssetProvider>,
    );
    expect(shell.detectReloadWithOpenRegister).toHaveBeenCalled();
    // Outside the desktop window the bridge refuses, and the store shows why.
    await act(async () => {
      await actions!.loadRegister('/nowhere/a.json').catch(() => {});
    });
    expect(screen.getByTestId('state').textContent).toBe('Tolvar is not running in its desktop window, so this action is unavailable.');
    await act(async () => {
      await actions!.closeRegister();
    });
    expect(shell.logRegisterClose).toHaveBeenCalledWith(null);
    expect(screen.getByTestId('state').textContent).toBe('idle');
  });
});
