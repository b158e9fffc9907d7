// The application root: the app configuration, the register store around the terms
// gate, and the register workspace behind it.
import { AppConfigProvider, useAppConfigActions, useAppConfigState } from '../providers/AppConfigProvider.tsx';
import { AssetProvider } from '../store/AssetProvider.tsx';
import type { RegisterStore } from '../store/registerStore.ts';
import { Spinner } from '../components/controls.tsx';
import { TermsScreen } from '../shell/TermsScreen.tsx';
import { gateView } from '../shell/termsGate.ts';
import { Workspace } from '../shell/Workspace.tsx';

function TermsGate() {
  const { config, isLoading, configNotice, error } = useAppConfigState();
  const { acceptEula } = useAppConfigActions();
  const view = gateView(config, isLoading);
  if (view === 'loading')
    return (
      <div className="adk-app-background flex h-screen items-center justify-center">
        <Spinner />
      </div>
    );
  if (view === 'terms') return <TermsScreen onAccept={acceptEula} notice={configNotice ?? error} />;
  return <Workspace />;
}

export function App({ store }: { store?: RegisterStore }) {
  return (
    <AppConfigProvider>
      <AssetProvider store={store}>
        <TermsGate />
      </AssetProvider>
    </AppConfigProvider>
  );
}
