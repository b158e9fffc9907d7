// leasedesk's register and workspace damaged every way across 31 restarts of its test
// host: the start names the damage and the newest good backup, the restore the page
// offers brings the saved lease back, and the damaged bytes are kept.
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DAMAGES, faultRoundsSummary, valueOf, type FaultTable, type StoredFile } from '../lib/faultInjection';
import { leaseInputFor, startLeasedeskOn } from '../lib/leasedesk';
import type { Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const backupsOf = (dir: string, prefix: string) => readdirSync(join(dir, 'backups')).filter((n) => n.startsWith(prefix));

// The start's notice about `file`, restored from its backup as the page's Restore does.
function storeFile(name: string, file: 'register' | 'workspace', backupPrefix: string): StoredFile {
  const fileName = file === 'register' ? 'lease_register.json' : 'tolvar_workspace.json';
  return {
    name,
    path: (dir) => join(dir, fileName),
    damagedCopy: (dir) => join(dir, `${fileName}.corrupt`),
    async examine(host: Testhost, dir) {
      const recovery = await valueOf(host, 'get_store_recovery');
      const problem = recovery.problems.find((p: any) => p.file === file);
      if (problem?.backupName) await valueOf(host, 'restore_store_backup', { file });
      const leases = await valueOf(host, 'get_leases');
      const companies = await valueOf(host, 'get_companies');
      return {
        goodData:
          leases.leases.map((l: any) => l.input.contract.leaseNumber).join() === 'REC-001' &&
          companies.companies.some((c: any) => c.id === companies.activeCompanyId),
        told: problem?.message ?? '',
        backupReachable: backupsOf(dir, backupPrefix).length > 0,
      };
    },
  };
}

const table: FaultTable = {
  program: 'leasedesk',
  async seed(host, dir) {
    const workspace = await valueOf(host, 'get_companies');
    await valueOf(host, 'save_lease', { request: { id: null, activeCompanyId: workspace.activeCompanyId, input: leaseInputFor('REC-001') } });
    await host.stop();
    // A second start backs the register and the workspace up.
    const second = await startLeasedeskOn(dir);
    if (!('host' in second)) throw new Error(`leasedesk-testhost ended: ${second.exitCode} ${second.output}`);
    await second.host.stop();
  },
  files: [storeFile('register', 'register', 'register_backup_'), storeFile('workspace', 'workspace', 'workspace_backup_')],
};

describe('leasedesk under damaged files', () => {
  it('keeps the good data, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: table.files.length * DAMAGES.length, failed: [] });
  }, patience(240_000));
});
