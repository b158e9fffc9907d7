import { AppConfigProvider } from '../providers/AppConfigProvider.tsx';
import { StartPage } from './StartPage.tsx';

export function App() {
  return (
    <AppConfigProvider>
      <StartPage />
    </AppConfigProvider>
  );
}
