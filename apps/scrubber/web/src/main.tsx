// scrubber's page entry: the program drawn inside the shared crash boundary.
import { mountProgram } from '@tolvar/web/mount.tsx';
import '@tolvar/web/fonts.css';
import '@tolvar/web/fonts-outfit.css';
import './styles.css';
import { ScrubberApp } from './app/ScrubberApp.tsx';
import { CRASH_MOUNT } from './crashMount.ts';

mountProgram(CRASH_MOUNT, <ScrubberApp />);
