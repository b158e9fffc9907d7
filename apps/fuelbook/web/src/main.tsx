// fuelbook's page entry: always the light palette, and the application inside the
// crash screen, whose "Back to Diesel home" clears the error and mounts the
// application again (the saved workspace loads afresh).
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import '@tolvar/web/fonts-outfit.css';
import './styles.css';
import { FuelbookApp } from './app/FuelbookApp.tsx';
import { CRASH_MOUNT } from './crashMount.ts';
import { sendStartupCalls } from './providers/startupCalls.ts';

sendStartupCalls();
document.documentElement.classList.remove('dark');
document.documentElement.style.colorScheme = 'light';
mountProgram(CRASH_MOUNT, <FuelbookApp />);
