// The crash screen's texts: the name it reports and its way back.
import type { CrashMount } from '@tolvar/web/mount.tsx';

export const CRASH_MOUNT: CrashMount = { toolName: 'Tolvar Fuelbook', secondaryLabel: 'Back to Diesel home' };
