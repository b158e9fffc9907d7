// A program's app configuration as the page holds it: read once at start through the
// program's load command, saved through its save command, with its theme applied to
// the document and remembered in local storage (theme.ts). Each program makes its
// own provider and hook from its commands with `createAppConfig`.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { applyTheme, storedTheme } from './theme.ts';

export interface AppConfigContextValue<C> {
  config: C;
  isLoading: boolean;
  saveConfig(config: C): Promise<void>;
}

export interface AppConfigSource<C extends { theme: unknown }> {
  // The configuration shown until the first load ends, and kept when it fails.
  defaults: C;
  load(): Promise<C>;
  save(config: C): Promise<unknown>;
}

export function createAppConfig<C extends { theme: unknown }>(source: AppConfigSource<C>) {
  const AppConfigContext = createContext<AppConfigContextValue<C> | null>(null);

  // Start: the stored theme at once, then the loaded configuration and its theme; a
  // failed load keeps the defaults and shows nothing. Loading ends either way; a reply
  // after the provider has gone is dropped.
  function AppConfigProvider({ children }: { children: ReactNode }) {
    const [config, setConfig] = useState<C>(source.defaults);
    const [isLoading, setIsLoading] = useState(true);

    useEffect(() => {
      let live = true;
      applyTheme(storedTheme());
      source
        .load()
        .then((reply) => {
          if (!live) return;
          setConfig(reply);
          applyTheme(reply.theme);
        })
        .catch(() => {})
        .finally(() => {
          if (live) setIsLoading(false);
        });
      return () => {
        live = false;
      };
    }, []);

    // A failed save leaves the configuration and the theme as they were and rejects.
    const saveConfig = useCallback(async (next: C) => {
      await source.save(next);
      setConfig(next);
      applyTheme(next.theme);
    }, []);

    const value = useMemo(() => ({ config, isLoading, saveConfig }), [config, isLoading, saveConfig]);
    return <AppConfigContext.Provider value={value}>{children}</AppConfigContext.Provider>;
  }

  function useAppConfig(): AppConfigContextValue<C> {
    const value = useContext(AppConfigContext);
    if (!value) throw new Error('useAppConfig must be used within AppConfigProvider');
    return value;
  }

  return { AppConfigContext, AppConfigProvider, useAppConfig };
}
