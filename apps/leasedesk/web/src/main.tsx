// leasedesk's page entry: the start-up calls sent at once, then the crash screen, the
// configuration, the register, the session's year-end choice, the company provider and
// the page root, with the start-up recovery prompt above it.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import '@tolvar/web/fonts-outfit.css';
import './styles.css';
import { AppRoot } from './app/App.tsx';
import { StoreRecoveryPrompt } from './features/recovery/StoreRecoveryPrompt.tsx';
import { AppConfigProvider } from './providers/AppConfigProvider.tsx';
import { LeaseRegisterProvider } from './providers/LeaseRegisterProvider.tsx';
import { YearEndChoiceProvider } from './providers/YearEndChoiceProvider.tsx';
import { sendStartupCalls } from './startupCalls.ts';
import { CRASH_MOUNT } from './crashMount.ts';

sendStartupCalls();
mountProgram(
  CRASH_MOUNT,
  <AppConfigProvider>
    <LeaseRegisterProvider>
      <YearEndChoiceProvider>
        <AppRoot />
      </YearEndChoiceProvider>
      <StoreRecoveryPrompt />
    </LeaseRegisterProvider>
  </AppConfigProvider>,
);
