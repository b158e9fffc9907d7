// fuelbook's company document damaged every way across 31 restarts of its test host:
// the load answers the backup's document with its notice, and the damaged bytes are
// kept.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { DAMAGES, faultRoundsSummary, valueOf, type FaultTable } from '../lib/faultInjection';
import { patience } from '../lib/patience';

const DOCUMENT = { schemaVersion: 5, businessName: 'Orange River Farming', movements: [{ id: 'mv-1', litresMl: 125000 }] };
let entityId = '';
const active = (dir: string) => join(dir, 'entities', entityId, 'document.json');

const table: FaultTable = {
  program: 'fuelbook',
  async seed(host) {
    const { workspace } = await valueOf(host, 'load_diesel_workspace');
    entityId = workspace.activeEntityId;
    const save = { entityId, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: false, document: DOCUMENT };
    // Saved twice: the backup holds the document as it is.
    await valueOf(host, 'save_diesel_document', save);
    await valueOf(host, 'save_diesel_document', save);
  },
  files: [
    {
      name: 'company document',
      path: active,
      damagedCopy: (dir) => `${active(dir)}.corrupt`,
      async examine(host, dir) {
        const loaded = await valueOf(host, 'load_diesel_document', { entityId });
        const same = (value: unknown) => (value as any)?.businessName === DOCUMENT.businessName && (value as any)?.movements?.[0]?.litresMl === 125000;
        return {
          goodData: same(loaded.document),
          told: loaded.recoveryNotice ?? '',
          backupReachable: same(JSON.parse(readFileSync(`${active(dir)}.bak`, 'utf8'))),
        };
      },
    },
  ],
};

describe('fuelbook under damaged files', () => {
  it('keeps the good data, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: DAMAGES.length, failed: [] });
  }, patience(180_000));
});
