// toolhub's page entry: the launcher drawn inside the shared crash boundary with
// toolName "Tolvar Tools Launcher" and no other properties.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import './styles.css';
import { Launcher } from './Launcher.tsx';
import { CRASH_MOUNT } from './crashMount.ts';

mountProgram(CRASH_MOUNT, <Launcher />);
