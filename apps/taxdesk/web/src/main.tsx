// taxdesk's page entry: the crash screen, the workbook store and the page rule.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import './styles.css';
import { TaxdeskApp } from './app/TaxdeskApp.tsx';
import { TaxWorkbookProvider } from './providers/TaxWorkbookProvider.tsx';
import { CRASH_MOUNT } from './crashMount.ts';
import { sendStartupCalls } from './lib/startupCalls.ts';

sendStartupCalls();

mountProgram(
  CRASH_MOUNT,
  <TaxWorkbookProvider>
    <TaxdeskApp />
  </TaxWorkbookProvider>,
);
