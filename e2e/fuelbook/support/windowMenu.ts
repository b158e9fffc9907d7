// The real fuelbook window with its own page and only the key watcher beside it, and a
// page reached through the side menu by key presses: Tab to the menu entry, Return.
import { resolve } from 'node:path';
import { NAV_LABELS } from '../../../apps/fuelbook/web/src/app/navigation';
import { PAGE_TITLES, type PageId } from '../../../apps/fuelbook/web/src/lib/pages';
import type { WindowKeys } from '../../lib/windowKeys';

/** The window's test page script: the watcher that reports focus and text on F9, nothing else. */
export const WATCHER_SCRIPT = resolve(__dirname, '../../lib/windowWatch.js');

const escaped = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** Tabs to the side menu's entry for `id` (its label, with any "Next", "Current" or done mark), presses Return and waits for the page's title. */
export async function openFromWindowMenu(keys: WindowKeys, id: PageId): Promise<void> {
  const entry = new RegExp(`^${escaped(NAV_LABELS[id])}(Next|Current|✓)?$`);
  await keys.tabWhere((look) => look.tag === 'BUTTON' && entry.test(look.focus), `the menu's ${NAV_LABELS[id]}`);
  await keys.key('Return');
  await keys.textShown(PAGE_TITLES[id], 90_000);
}
