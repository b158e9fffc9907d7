// vatdesk's workbook file damaged every way across 31 restarts of its test host: the
// load answers the backup's document with its notice, and the damaged bytes are kept.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { describe, expect, it } from 'vitest';
import { DAMAGES, faultRoundsSummary, valueOf, type FaultTable } from '../lib/faultInjection';
import { patience } from '../lib/patience';

const WORKBOOK = { clientName: 'Karoo Traders CC', months: [{ period: '2026-03', lines: [{ amount: '12850.00' }] }] };
const active = (dir: string) => join(dir, 'vatdesk-workbook.json');

const table: FaultTable = {
  program: 'vatdesk',
  async seed(host) {
    // Saved twice: the backup holds the workbook as it is.
    await valueOf(host, 'save_vat_workbook', { workbook: WORKBOOK });
    await valueOf(host, 'save_vat_workbook', { workbook: WORKBOOK });
  },
  files: [
    {
      name: 'workbook',
      path: active,
      damagedCopy: (dir) => `${active(dir)}.corrupt`,
      async examine(host, dir) {
        const loaded = await valueOf(host, 'load_vat_workbook');
        return {
          goodData: isDeepStrictEqual(loaded.workbook, WORKBOOK),
          told: loaded.recoveryNotice ?? '',
          backupReachable: isDeepStrictEqual(JSON.parse(readFileSync(`${active(dir)}.bak`, 'utf8')), WORKBOOK),
        };
      },
    },
  ],
};

describe('vatdesk under damaged files', () => {
  it('keeps the good data, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: DAMAGES.length, failed: [] });
  }, patience(180_000));
});
