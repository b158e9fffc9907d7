import { act, cleanup, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createAppConfig, type AppConfigContextValue } from './AppConfigProvider.tsx';
import { applyTheme, THEME_STORAGE_KEY } from './theme.ts';

interface Config {
  theme: string;
  currency: string;
}
const defaults: Config = { theme: 'light', currency: 'ZAR' };

function setUp(load: () => Promise<Config>, save: (c: Config) => Promise<unknown> = async () => null) {
  const saved: Config[] = [];
  const { AppConfigProvider, useAppConfig } = createAppConfig<Config>({
    defaults,
    load,
    save: (c) => (saved.push(c), save(c)),
  });
  const seen: { current: AppConfigContextValue<Config> | null } = { current: null };
  function Probe() {
    seen.current = useAppConfig();
    return null;
  }
  render(
    <AppConfigProvider>
      <Probe />
    </AppConfigProvider>,
  );
  return { seen, saved, useAppConfig };
}

const root = () => document.documentElement;
const pageTheme = () => ({ dark: root().classList.contains('dark'), data: root().dataset.theme, stored: localStorage.getItem(THEME_STORAGE_KEY) });

beforeEach(() => {
  localStorage.clear();
  applyTheme('light');
  localStorage.clear();
});
afterEach(cleanup);

describe('applyTheme', () => {
  it.each([
    ['dark', true, 'dark'],
    ['light', false, 'light'],
    ['system', false, 'light'],
    ['Dark', false, 'light'],
    [null, false, 'light'],
  ])('%j paints %s and is remembered as %s', (theme, dark, word) => {
    applyTheme(theme);
    expect(pageTheme()).toEqual({ dark, data: word, stored: word });
  });
});

describe('createAppConfig', () => {
  it('paints the stored theme at once, then keeps and paints the loaded configuration', async () => {
    localStorage.setItem(THEME_STORAGE_KEY, 'dark');
    let answer!: (c: Config) => void;
    const { seen } = setUp(() => new Promise((resolve) => (answer = resolve)));
    expect(seen.current).toMatchObject({ config: defaults, isLoading: true });
    expect(pageTheme().dark).toBe(true);
    await act(async () => answer({ theme: 'light', currency: 'USD' }));
    expect(seen.current).toMatchObject({ config: { theme: 'light', currency: 'USD' }, isLoading: false });
    expect(pageTheme()).toEqual({ dark: false, data: 'light', stored: 'light' });
  });

  it('keeps the defaults and ends loading when the load fails', async () => {
    const { seen } = setUp(() => Promise.reject('Cannot read app config: denied'));
    await waitFor(() => expect(seen.current?.isLoading).toBe(false));
    expect(seen.current!.config).toEqual(defaults);
  });

  it('keeps and paints a saved configuration; a failed save changes nothing and passes the failure on', async () => {
    let fail = false;
    const { seen, saved } = setUp(
      async () => defaults,
      async () => {
        if (fail) throw 'Cannot write temp file: disk full';
        return null;
      },
    );
    await waitFor(() => expect(seen.current?.isLoading).toBe(false));
    await act(() => seen.current!.saveConfig({ theme: 'dark', currency: 'EUR' }));
    expect(seen.current!.config).toEqual({ theme: 'dark', currency: 'EUR' });
    expect(pageTheme().dark).toBe(true);
    fail = true;
    await act(async () => {
      await expect(seen.current!.saveConfig({ theme: 'light', currency: 'GBP' })).rejects.toBe('Cannot write temp file: disk full');
    });
    expect(seen.current!.config).toEqual({ theme: 'dark', currency: 'EUR' });
    expect(pageTheme().dark).toBe(true);
    expect(saved).toEqual([
      { theme: 'dark', currency: 'EUR' },
      { theme: 'light', currency: 'GBP' },
    ]);
  });

  it('is refused outside its provider', () => {
    const { useAppConfig } = createAppConfig<Config>({ defaults, load: async () => defaults, save: async () => null });
    function Outside() {
      useAppConfig();
      return null;
    }
    expect(() => render(<Outside />)).toThrow('useAppConfig must be used within AppConfigProvider');
  });
});
