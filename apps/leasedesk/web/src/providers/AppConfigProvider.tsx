// The app configuration (theme, display currency, terms-of-use fields) as the page
// holds it, with the theme applied to the document and remembered in local storage.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import { call } from '../commands.ts';
import type { AppConfig } from '../records.ts';
import { applyTheme, storedTheme } from './theme.ts';

export const defaultAppConfig: AppConfig = { theme: 'light', defaultCurrency: 'ZAR', eulaAccepted: false, eulaVersionAccepted: null };

export interface AppConfigContextValue {
  config: AppConfig;
  isLoading: boolean;
  saveConfig(config: AppConfig): Promise<void>;
}

export const AppConfigContext = createContext<AppConfigContextValue | null>(null);

export function AppConfigProvider({ children }: { children: ReactNode }) {
  const [config, setConfig] = useState<AppConfig>(defaultAppConfig);
  const [isLoading, setIsLoading] = useState(true);

  useEffect(() => {
    let live = true;
    applyTheme(storedTheme());
    call('get_app_config')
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

  const saveConfig = useCallback(async (next: AppConfig) => {
    await call('save_app_config', { config: next });
    setConfig(next);
    applyTheme(next.theme);
  }, []);

  const value = useMemo(() => ({ config, isLoading, saveConfig }), [config, isLoading, saveConfig]);
  return <AppConfigContext.Provider value={value}>{children}</AppConfigContext.Provider>;
}

export function useAppConfig(): AppConfigContextValue {
  const value = useContext(AppConfigContext);
  if (!value) throw new Error('useAppConfig must be used within AppConfigProvider');
  return value;
}
