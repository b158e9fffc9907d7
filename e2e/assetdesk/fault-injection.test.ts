// assetdesk's stored files damaged every way across 31 restarts of its test host: the
// settings come back from their backup with a notice, a register is listed with its
// state and restored from its backup, and the damaged bytes are kept each time.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DAMAGES, faultRoundsSummary, valueOf, type FaultTable } from '../lib/faultInjection';
import { computer, today } from './fixtures';
import { patience } from '../lib/patience';

const STEM = 'acme_farming';
const readsAsJson = (path: string) => {
  try {
    JSON.parse(readFileSync(path, 'utf8'));
    return true;
  } catch {
    return false;
  }
};

const register = (assets: object[]) => ({
  schemaVersion: 2,
  fyEndMonth: 2,
  taxRate: 27,
  registerSettings: { companyName: 'Acme Farming', financialYearEnd: 2, depreciationConvention: 'Monthly' },
  assets,
  registerAuditLog: [{ at: today(), action: 'seeded' }],
});

const table: FaultTable = {
  program: 'assetdesk',
  async seed(host) {
    const config = { theme: 'light', totalRegistersCreated: 0, eulaAccepted: true, eulaVersionAccepted: '1.0', storageDirectory: null };
    await valueOf(host, 'save_app_config', { config });
    const path = await valueOf<string>(host, 'create_register', { companyName: 'Acme Farming' });
    const data = register([computer('COMP0001'), computer('COMP0002')]);
    // Saved twice: the backup holds the register as it is.
    await valueOf(host, 'save_register', { path, data });
    await valueOf(host, 'save_register', { path, data });
  },
  files: [
    {
      name: 'app_config.json',
      path: (dir) => join(dir, 'app_config.json'),
      damagedCopy: (dir) => join(dir, 'app_config.json.corrupt'),
      async examine(host, dir) {
        const config = await valueOf(host, 'get_app_config');
        return {
          goodData: config.eulaAccepted === true && config.totalRegistersCreated === 1,
          told: config.recoveryNotice ?? '',
          backupReachable: readsAsJson(join(dir, 'app_config.json.bak')),
        };
      },
    },
    {
      name: 'register',
      path: (dir) => join(dir, 'clients', `${STEM}.json`),
      damagedCopy: (dir) => join(dir, 'clients', `${STEM}.json.corrupt`),
      async examine(host, dir) {
        const list = await valueOf<any[]>(host, 'list_registers');
        const entry = list.find((r) => r.filename === `${STEM}.json`);
        if (!entry || entry.state === 'ok' || !entry.backupAvailable) {
          return { goodData: false, told: '', backupReachable: false };
        }
        // The picker's restore, as a click on the entry does it.
        const restored = await valueOf(host, 'restore_register_from_backup', { registerPath: entry.path });
        const reopened = await valueOf(host, 'load_register', { path: entry.path });
        return {
          goodData: restored.assets?.length === 2 && reopened.status === 'ok' && reopened.data.assets.length === 2,
          told: `${entry.displayName}: ${entry.state}`,
          backupReachable: readsAsJson(join(dir, 'backups', `${STEM}.json`)),
        };
      },
    },
  ],
};

describe('assetdesk under damaged files', () => {
  it('keeps the good data, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: table.files.length * DAMAGES.length, failed: [] });
  }, patience(180_000));
});
