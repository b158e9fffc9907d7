// assetdesk's page entry: the application inside the shared crash boundary with
// toolName "Tolvar Assetdesk" and the secondary action "Back to register picker".
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import '@tolvar/web/fonts-outfit.css';
import './styles.css';
import { App } from './app/App.tsx';

mountProgram('assetdesk', <App />, {
  // No register can be open on the start page yet: going back shows it again.
  onSecondarySelect: () => {},
});
