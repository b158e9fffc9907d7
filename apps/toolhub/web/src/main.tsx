// toolhub's page entry: the availability check sent, then the launcher drawn inside the
// shared crash boundary with toolName "Tolvar Tools Launcher" and no other properties.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import './styles.css';
import { loadToolAvailability, sendStartupCalls } from './availability.ts';
import { Launcher } from './Launcher.tsx';
import { CRASH_MOUNT } from './crashMount.ts';

// The availability check (sent by index.html, else here) is taken before the first
// render, not after it; the launcher takes the same reply (a failure is the launcher's
// to show).
sendStartupCalls();
loadToolAvailability().catch(() => undefined);
mountProgram(CRASH_MOUNT, <Launcher />);
