// The application root: the app configuration, the register store around the terms
// gate, and the register workspace behind it. The workspace (picker, asset wizard, import
// and health checks) is a script of its own, fetched once the first screen is drawn, so
// the first paint waits only for the gate; until it is in, the gate's spinner stays.
import { Suspense, useEffect } from 'react';
import { afterFirstFrame } from '@tolvar/web/afterFirstFrame.ts';
import { laterComponent } from '@tolvar/web/laterComponent.ts';
import { AppConfigProvider, useAppConfigActions, useAppConfigState } from '../providers/AppConfigProvider.tsx';
import { AssetProvider } from '../store/AssetProvider.tsx';
import type { RegisterStore } from '../store/registerStore.ts';
import { Spinner } from '../components/controls.tsx';
import { TermsScreen } from '../shell/TermsScreen.tsx';
import { gateView } from '../shell/termsGate.ts';

const workspace = laterComponent(() => import('../shell/Workspace.tsx').then((m) => m.Workspace));

function Loading() {
  return (
    <div className="adk-app-background flex h-screen items-center justify-center">
      <Spinner />
    </div>
  );
}

/** Fetches the workspace's script after the frame that draws the first screen. */
function useWorkspaceAhead() {
  useEffect(() => afterFirstFrame(() => void workspace.load().catch(() => undefined)), []);
}

function TermsGate() {
  const { config, isLoading, configNotice, error } = useAppConfigState();
  const { acceptEula } = useAppConfigActions();
  const view = gateView(config, isLoading);
  if (view === 'loading') return <Loading />;
  if (view === 'terms') return <TermsScreen onAccept={acceptEula} notice={configNotice ?? error} />;
  return (
    <Suspense fallback={<Loading />}>
      <workspace.Component />
    </Suspense>
  );
}

export function App({ store }: { store?: RegisterStore }) {
  useWorkspaceAhead();
  return (
    <AppConfigProvider>
      <AssetProvider store={store}>
        <TermsGate />
      </AssetProvider>
    </AppConfigProvider>
  );
}
