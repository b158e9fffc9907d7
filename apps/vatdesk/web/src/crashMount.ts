// The crash screen's texts: the name it reports.
import type { CrashMount } from '@tolvar/web/mount.tsx';

export const CRASH_MOUNT: CrashMount = { toolName: 'Tolvar Vatdesk' };
