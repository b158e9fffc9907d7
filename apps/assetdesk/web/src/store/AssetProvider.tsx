// The register store for the page: `AssetProvider` holds one RegisterStore for its
// lifetime; `useAssetState` reads its state and `useAssetActions` its actions.
import { createContext, useContext, useEffect, useState, useSyncExternalStore, type ReactNode } from 'react';
import { RegisterStore, type AssetActions, type RegisterStoreOptions } from './registerStore.ts';
import type { AssetState } from './registerState.ts';

const StoreContext = createContext<RegisterStore | null>(null);

export function AssetProvider({ children, options, store: given }: { children: ReactNode; options?: RegisterStoreOptions; store?: RegisterStore }) {
  const [store] = useState(() => given ?? new RegisterStore(options));
  useEffect(() => {
    store.resume();
    return () => store.dispose();
  }, [store]);
  return <StoreContext.Provider value={store}>{children}</StoreContext.Provider>;
}

export function useAssetState(): AssetState {
  const store = useContext(StoreContext);
  if (!store) throw new Error('useAssetState must be used inside <AssetProvider>');
  return useSyncExternalStore(store.subscribe, store.getState);
}

export function useAssetActions(): AssetActions {
  const store = useContext(StoreContext);
  if (!store) throw new Error('useAssetActions must be used inside <AssetProvider>');
  return store.actions;
}
