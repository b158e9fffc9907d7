// The crash screen's texts: the name it reports and its way back.
import type { CrashMount } from '@tolvar/web/mount.tsx';

// The page's handler of the secondary button closes the open register so that the register picker shows.
export const CRASH_MOUNT: CrashMount = { toolName: 'Tolvar Assetdesk', secondaryLabel: 'Back to register picker' };
