// taxdesk's saved workbook damaged every way across 31 restarts of its test host: it is
// listed by name with its backup, loading restores the backup with the notice in the
// reply, and the damaged bytes are kept each time.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import { DAMAGES, faultRoundsSummary, valueOf, type FaultTable } from '../lib/faultInjection';
import { patience } from '../lib/patience';

const COMPANY = 'Damaged Farms (Pty) Ltd';
let id = '';
const active = (dir: string) => join(dir, 'Workbooks', `${id}.taxworkbook.json`);

const table: FaultTable = {
  program: 'taxdesk',
  async seed(host) {
    const workbook = { ...createDemoWorkbook(), companyName: COMPANY };
    id = (await valueOf(host, 'create_tax_workbook', { request: { entityName: COMPANY, workbook } })).id;
    await valueOf(host, 'save_tax_workbook', { request: { id, workbook } });
  },
  files: [
    {
      name: 'workbook',
      path: active,
      damagedCopy: (dir) => `${active(dir)}.corrupt`,
      async examine(host, dir) {
        const loaded = await valueOf(host, 'load_tax_workbook', { id });
        const backup = JSON.parse(readFileSync(`${active(dir)}.bak`, 'utf8'));
        return {
          goodData: loaded.entityName === COMPANY && JSON.parse(readFileSync(active(dir), 'utf8')).entityName === COMPANY,
          told: loaded.recoveryNotice ?? '',
          backupReachable: backup.entityName === COMPANY,
        };
      },
    },
  ],
};

describe('taxdesk under damaged files', () => {
  it('keeps the good data, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: DAMAGES.length, failed: [] });
  }, patience(180_000));
});
