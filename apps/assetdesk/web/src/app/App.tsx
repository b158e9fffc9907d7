import { AppConfigProvider } from '../providers/AppConfigProvider.tsx';
import { AssetProvider } from '../store/AssetProvider.tsx';
import { StartPage } from './StartPage.tsx';

export function App() {
  return (
    <AppConfigProvider>
      <AssetProvider>
        <StartPage />
      </AssetProvider>
    </AppConfigProvider>
  );
}
