// What the start-up screens need before a register is open: the app configuration,
// the register list, the clients folder and the state of those reads, with the
// actions that refresh and change them. The page always starts light: a stored theme
// other than "light" is turned back and saved at each refresh.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import type { AppConfig, RegisterSummary } from '../records.ts';
import { DEFAULT_APP_CONFIG, normaliseAppConfig, TERMS_VERSION, withDisplayName } from './appConfig.ts';
import { readAppConfig } from './startupCalls.ts';
import { applyTheme, DARK_SCHEME_QUERY } from './theme.ts';

export interface AppConfigState {
  config: AppConfig | null;
  registers: RegisterSummary[];
  clientsDir: string | null;
  isLoading: boolean;
  error: string | null;
  registersLoadedAt: number | null;
  registerOpenedSinceLoad: boolean;
  registersError: string | null;
  /** What the user is told when the settings file had to be restored or started afresh. */
  configNotice: string | null;
}

export interface AppConfigActions {
  refresh(): Promise<void>;
  noteRegisterOpened(): void;
  saveConfig(config: AppConfig): Promise<void>;
  setStorageDirectory(path: string): Promise<void>;
  acceptEula(): Promise<void>;
}

const INITIAL_STATE: AppConfigState = {
  config: null,
  registers: [],
  clientsDir: null,
  isLoading: true,
  error: null,
  registersLoadedAt: null,
  registerOpenedSinceLoad: false,
  registersError: null,
  configNotice: null,
};

const StateContext = createContext<AppConfigState | null>(null);
const ActionsContext = createContext<AppConfigActions | null>(null);

export function AppConfigProvider({ children }: { children: ReactNode }) {
  const [state, setState] = useState<AppConfigState>(INITIAL_STATE);
  const configRef = useRef<AppConfig | null>(null);
  const update = useCallback((patch: Partial<AppConfigState>) => {
    if ('config' in patch) configRef.current = patch.config ?? null;
    setState((s) => ({ ...s, ...patch }));
  }, []);

  const refresh = useCallback(async () => {
    update({ isLoading: true, error: null });
    try {
      const reply = await readAppConfig();
      // A notice is told until the page closes: the next read finds the file whole.
      if (reply.recoveryNotice) update({ configNotice: reply.recoveryNotice });
      let config = normaliseAppConfig(reply);
      if (config.theme !== 'light') {
        config = { ...config, theme: 'light' };
        update({ config });
        await call('save_app_config', { config }).catch(() => {});
      } else {
        update({ config });
      }
      try {
        const list = await call('list_registers');
        update({
          registers: list.map(withDisplayName),
          registersLoadedAt: Date.now(),
          registerOpenedSinceLoad: false,
          registersError: null,
        });
      } catch (error) {
        update({ registersError: errorText(error) });
      }
      try {
        update({ clientsDir: await call('get_clients_dir') });
      } catch {
        // The folder is shown only when known.
      }
    } catch (error) {
      update({ error: errorText(error) });
    } finally {
      update({ isLoading: false });
    }
  }, [update]);

  const saveConfig = useCallback(
    async (config: AppConfig) => {
      update({ error: null });
      try {
        await call('save_app_config', { config });
        update({ config });
      } catch (error) {
        update({ error: errorText(error) });
        throw error;
      }
    },
    [update],
  );

  const setStorageDirectory = useCallback(
    async (path: string) => {
      update({ error: null });
      try {
        await call('set_storage_directory', { path });
      } catch (error) {
        update({ error: errorText(error) });
        throw error;
      }
      await refresh();
    },
    [refresh, update],
  );

  const acceptEula = useCallback(
    () => saveConfig({ ...(configRef.current ?? DEFAULT_APP_CONFIG), eulaAccepted: true, eulaVersionAccepted: TERMS_VERSION }),
    [saveConfig],
  );

  const noteRegisterOpened = useCallback(() => update({ registerOpenedSinceLoad: true }), [update]);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  // The theme follows the configuration, and the system's preference while it is "system".
  const theme = state.config?.theme;
  useEffect(() => {
    if (theme === undefined) return;
    applyTheme(theme);
    if (theme !== 'system' || typeof window.matchMedia !== 'function') return;
    const query = window.matchMedia(DARK_SCHEME_QUERY);
    const follow = () => applyTheme('system');
    query.addEventListener('change', follow);
    return () => query.removeEventListener('change', follow);
  }, [theme]);

  const actions = useMemo(
    () => ({ refresh, noteRegisterOpened, saveConfig, setStorageDirectory, acceptEula }),
    [refresh, noteRegisterOpened, saveConfig, setStorageDirectory, acceptEula],
  );
  return (
    <ActionsContext.Provider value={actions}>
      <StateContext.Provider value={state}>{children}</StateContext.Provider>
    </ActionsContext.Provider>
  );
}

export function useAppConfigState(): AppConfigState {
  const value = useContext(StateContext);
  if (!value) throw new Error('useAppConfigState must be used inside <AppConfigProvider>');
  return value;
}

export function useAppConfigActions(): AppConfigActions {
  const value = useContext(ActionsContext);
  if (!value) throw new Error('useAppConfigActions must be used inside <AppConfigProvider>');
  return value;
}
