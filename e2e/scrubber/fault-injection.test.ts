// scrubber's project file and sealed vault damaged every way across 31 restarts of its
// test host: the page's own open brings the project back from the last valid copy and
// says so among its recovery notices, the damaged bytes are kept beside the file, and
// the backup still opens with the passphrase. The vault is never replaced unannounced.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { vaultOpen } from '../../apps/scrubber/web/src/lib/nativeCommands';
import { addSourceWorkbooks, createProject, openProject, saveProject } from '../../apps/scrubber/web/src/project/projectOperations';
import { parseVault } from '../../apps/scrubber/web/src/vault/mappingVault';
import { DAMAGES, faultRoundsSummary, type FaultTable, type StoredFile } from '../lib/faultInjection';
import { bridgeToTesthost, releaseTesthostBridge, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PASSPHRASE = 'Karoo-2026!';
const PROJECT = 'Karoo audit';
const SOURCE = 'Mokoena payroll.xlsx';
const root = (dir: string) => join(dir, 'Clients', 'KAROO');
const privateFile = (dir: string, name: string) => join(root(dir), '.tolvar-sanitizer', name);

// The page's functions, run against `host` for the length of `work`.
async function throughPage<T>(host: Testhost, work: () => Promise<T>): Promise<T> {
  bridgeToTesthost(host);
  try {
    return await work();
  } finally {
    releaseTesthostBridge();
  }
}

const readsAsSeeded = (project: Awaited<ReturnType<typeof openProject>>) =>
  project.meta.projectName === PROJECT &&
  project.files.map((f) => f.fileName).join() === SOURCE &&
  project.vault.counters.Person === 3;

const projectBackupReads = (dir: string) => {
  const bak = `${privateFile(dir, 'project.json')}.bak`;
  return existsSync(bak) && JSON.parse(readFileSync(bak, 'utf8')).projectName === PROJECT;
};

const vaultBackupOpens = async (dir: string) => {
  const bak = `${privateFile(dir, 'vault.enc.json')}.bak`;
  if (!existsSync(bak)) return false;
  return parseVault(await vaultOpen(PASSPHRASE, readFileSync(bak, 'utf8'))).counters.Person === 3;
};

// One private file: opened as the Open project screen does, the notices it shows, and
// whether the file's backup still holds the seeded project. With `mistypedFirst` the
// user first types a wrong passphrase: what was recovered on that attempt must be said
// then, because the next open finds nothing left to recover.
function privateStoredFile(name: string, mistypedFirst = false): StoredFile {
  return {
    name: mistypedFirst ? `${name}, opened first with a mistyped passphrase` : name,
    path: (dir) => privateFile(dir, name),
    damagedCopy: (dir) => `${privateFile(dir, name)}.corrupt`,
    examine: (host, dir) =>
      throughPage(host, async () => {
        let refusal = '';
        if (mistypedFirst) {
          refusal = await openProject(root(dir), 'Karoo-2025!').then(
            () => 'opened with a wrong passphrase',
            (error: Error) => error.message,
          );
          if (!refusal.startsWith('Incorrect passphrase or corrupted vault.')) throw new Error(`the mistyped open said: ${refusal}`);
        }
        const project = await openProject(root(dir), PASSPHRASE);
        const notices = project.recoveryNotices.join(' ');
        return {
          goodData: readsAsSeeded(project),
          told: mistypedFirst ? refusal.slice('Incorrect passphrase or corrupted vault.'.length) : notices,
          backupReachable: projectBackupReads(dir) && (await vaultBackupOpens(dir)),
        };
      }),
  };
}

const table: FaultTable = {
  program: 'scrubber',
  seed: (host, dir) =>
    throughPage(host, async () => {
      const project = await createProject(root(dir), PROJECT, PASSPHRASE);
      addSourceWorkbooks(project, [join(dir, 'originals', SOURCE)]);
      project.vault.counters.Person = 3;
      // Saved twice: each backup holds the project as it is.
      await saveProject(project);
      await saveProject(project);
    }),
  files: [
    privateStoredFile('project.json'),
    privateStoredFile('vault.enc.json'),
    privateStoredFile('project.json', true),
    privateStoredFile('vault.enc.json', true),
  ],
};

describe('scrubber under damaged files', () => {
  it('keeps the project and its vault, tells the user, keeps the damaged bytes and the backup, in every round', async () => {
    expect(await faultRoundsSummary(table)).toEqual({ rounds: 31, pairs: table.files.length * DAMAGES.length, failed: [] });
  }, patience(300_000));
});
