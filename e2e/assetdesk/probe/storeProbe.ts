// Loaded into assetdesk's page by store.test.ts: the register store, its fake clock and
// the export before removal, on the page's own bridge to the test host.
import { exportAndRemoveRegister } from '../../../apps/assetdesk/web/src/exports/exportAndRemoveRegister.ts';
import { FakeClock } from '../../../apps/assetdesk/web/src/store/fakeClock.ts';
import { RegisterStore } from '../../../apps/assetdesk/web/src/store/registerStore.ts';

(globalThis as Record<string, unknown>).assetdeskProbe = { RegisterStore, FakeClock, exportAndRemoveRegister };
