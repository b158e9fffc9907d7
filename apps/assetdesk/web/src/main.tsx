// assetdesk's page entry: the application inside the shared crash boundary with
// toolName "Tolvar Assetdesk"; its "Back to register picker" closes the open register.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import '@tolvar/web/fonts-outfit.css';
import './styles.css';
import { App } from './app/App.tsx';
import { RegisterStore } from './store/registerStore.ts';
import { SHELL_SESSION } from './shell/sessionMarker.ts';
import { CRASH_MOUNT } from './crashMount.ts';
import { sendStartupCalls } from './providers/startupCalls.ts';

sendStartupCalls();

const store = new RegisterStore({ shell: SHELL_SESSION });

mountProgram(CRASH_MOUNT, <App store={store} />, {
  onSecondarySelect: () => void store.actions.closeRegister(),
});
