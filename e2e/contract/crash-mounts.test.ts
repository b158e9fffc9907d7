// Each program's crash screen texts (apps/<program>/web/src/crashMount.ts): the name the
// details report and the secondary button's label, or none.
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';

const repo = resolve(__dirname, '../..');

const CRASH_SCREENS: Array<[program: string, toolName: string, secondaryLabel: string | undefined]> = [
  ['leasedesk', 'Tolvar Leasedesk', 'Back to lease register'],
  ['toolhub', 'Tolvar Tools Launcher', undefined],
  ['scrubber', 'Tolvar Scrubber', 'Back to project picker'],
  ['taxdesk', 'Tolvar Taxdesk', 'Back to workbook list'],
  // assetdesk's entry passes the handler that closes the open register.
  ['assetdesk', 'Tolvar Assetdesk', 'Back to register picker'],
  ['vatdesk', 'Tolvar Vatdesk', undefined],
  ['fuelbook', 'Tolvar Fuelbook', 'Back to Diesel home'],
];

describe.each(CRASH_SCREENS)('%s', (program, toolName, secondaryLabel) => {
  it(`names itself "${toolName}" on the crash screen`, async () => {
    const module = (await import(resolve(repo, 'apps', program, 'web/src/crashMount.ts'))) as { CRASH_MOUNT: object };
    expect(module.CRASH_MOUNT).toEqual(secondaryLabel === undefined ? { toolName } : { toolName, secondaryLabel });
  });
});
