// vatdesk's page entry: the stored workbook asked for at once, then the crash screen
// around the application.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import './styles.css';
import { VatApp } from './app/VatApp.tsx';
import { CRASH_MOUNT } from './crashMount.ts';
import { sendStartupCalls } from './store/startupCalls.ts';

sendStartupCalls();
mountProgram(CRASH_MOUNT, <VatApp />);
