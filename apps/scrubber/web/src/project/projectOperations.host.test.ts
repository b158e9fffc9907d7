// @vitest-environment node
// The project operations against a running scrubber-testhost on real folders: the
// page's bridge is wired to the host's /invoke, so every command is the native one.
import { existsSync, mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { hostPerFile } from '../../../../../e2e/lib/hostPerFile';
import { vaultOpen } from '../lib/nativeCommands.ts';
import { parseVault } from '../vault/mappingVault.ts';
import { RELINK_MESSAGE } from './projectFile.ts';
import {
  addSourceWorkbooks,
  ALREADY_A_PROJECT,
  createProject,
  NO_PROJECT,
  openProject,
  removeSourceWorkbook,
  saveProject,
  SHORT_PASSPHRASE,
} from './projectOperations.ts';

const PASSPHRASE = 'correct horse';
let root: string;
hostPerFile('scrubber', 'scrubber-project', (folder) => {
  root = folder;
});

const priv = (...names: string[]) => join(root, '.tolvar-sanitizer', ...names);
const tree = (folder: string) => (existsSync(folder) ? readdirSync(folder, { recursive: true }).map(String).sort() : []);
// Every file below the private folder with its text.
const snapshot = () =>
  Object.fromEntries(
    tree(priv())
      .filter((name) => statSync(priv(name)).isFile())
      .map((name) => [name, readFileSync(priv(name), 'utf8')]),
  );

describe('createProject', () => {
  it('lays out the private folder with the project file and the sealed vault', async () => {
    const project = await createProject(root, '  Acme audit ', PASSPHRASE);
    expect(tree(priv())).toEqual(['project.json', 'runs', 'vault.enc.json']);
    const meta = JSON.parse(readFileSync(priv('project.json'), 'utf8'));
    expect(meta).toMatchObject({ projectName: 'Acme audit', appVersion: '0.2.1', sourceFiles: [] });
    expect(Object.keys(meta)).toEqual(['projectId', 'projectName', 'createdAt', 'updatedAt', 'appVersion', 'sourceFiles']);
    const vault = parseVault(await vaultOpen(PASSPHRASE, readFileSync(priv('vault.enc.json'), 'utf8')));
    expect(vault).toMatchObject({ projectId: meta.projectId, projectName: 'Acme audit', entries: [] });
    expect(project).toMatchObject({ files: [], dirty: false, recoveryNotices: [], appVersion: '0.2.1' });
  });

  it('takes a passphrase of 8 characters, refuses 7, and names a blank project', async () => {
    await expect(createProject(root, 'x', '1234567')).rejects.toThrow(SHORT_PASSPHRASE);
    expect(existsSync(priv())).toBe(false);
    const project = await createProject(root, '   ', '12345678');
    expect(project.meta.projectName).toBe('Untitled project');
  });

  it.each([['project.json'], ['vault.enc.json'], ['project.json.bak'], ['vault.enc.json.bak']])(
    'refuses a folder that already holds %s and writes nothing',
    async (name) => {
      mkdirSync(priv(), { recursive: true });
      writeFileSync(priv(name), '{"kept":true}');
      await expect(createProject(root, 'New', PASSPHRASE)).rejects.toThrow(ALREADY_A_PROJECT);
      expect(tree(priv())).toEqual([name]);
      expect(readFileSync(priv(name), 'utf8')).toBe('{"kept":true}');
    },
  );
});

describe('saving and reopening', () => {
  it('stores source workbooks by name only; reopened, they wait to be relinked', async () => {
    const project = await createProject(root, 'Acme', PASSPHRASE);
    const added = addSourceWorkbooks(project, ['/data/q1/TB.xlsx', '/data/q1/notes.xlsm', '/data/Q1/tb.XLSX', '/data/q2/GL.XLSX']);
    expect(added).toEqual({ added: ['/data/q1/TB.xlsx', '/data/q2/GL.XLSX'], duplicates: ['/data/Q1/tb.XLSX'], rejected: ['/data/q1/notes.xlsm'] });
    expect(project.dirty).toBe(true);
    project.vault.counters.Client = 3;
    await saveProject(project);
    expect(project.dirty).toBe(false);
    // The names are sealed in the vault; the project file beside it names no workbook.
    expect(JSON.parse(readFileSync(priv('project.json'), 'utf8')).sourceFiles).toEqual([]);
    expect(readFileSync(priv('project.json'), 'utf8')).not.toMatch(/TB|GL/);
    expect(project.vault.sourceFiles).toEqual(['TB.xlsx', 'GL.XLSX']);
    // The first save displaced the vault written at creation into its backup.
    expect(existsSync(priv('vault.enc.json.bak'))).toBe(true);

    const reopened = await openProject(root, PASSPHRASE);
    expect(reopened.vault.counters).toEqual({ Client: 3 });
    expect(reopened.recoveryNotices).toEqual([]);
    expect(reopened.files).toEqual([
      { path: 'TB.xlsx', fileName: 'TB.xlsx', status: 'error', warnings: [], detections: 0, error: RELINK_MESSAGE },
      { path: 'GL.XLSX', fileName: 'GL.XLSX', status: 'error', warnings: [], detections: 0, error: RELINK_MESSAGE },
    ]);
    // The same workbook from another folder relinks the entry instead of adding one.
    expect(addSourceWorkbooks(reopened, ['/elsewhere/tb.xlsx']).added).toEqual(['/elsewhere/tb.xlsx']);
    expect(reopened.files.map((f) => [f.path, f.status])).toEqual([
      ['GL.XLSX', 'error'],
      ['/elsewhere/tb.xlsx', 'imported'],
    ]);
    removeSourceWorkbook(reopened, 'GL.XLSX');
    expect(reopened.files.map((f) => f.path)).toEqual(['/elsewhere/tb.xlsx']);
  }, 60_000);

  it('refuses a folder without a project', async () => {
    await expect(openProject(root, PASSPHRASE)).rejects.toThrow(NO_PROJECT);
  });
});

describe('recovery on open', () => {
  async function savedTwice(): Promise<void> {
    const project = await createProject(root, 'Acme', PASSPHRASE);
    project.vault.counters.Company = 7;
    await saveProject(project);
  }

  it('opens from the vault backup when the active vault does not open, restoring it', async () => {
    await savedTwice();
    const sealed = JSON.parse(readFileSync(priv('vault.enc.json'), 'utf8'));
    sealed.ciphertext_b64 = Buffer.from('damaged vault contents!').toString('base64');
    const damaged = JSON.stringify(sealed, null, 2);
    writeFileSync(priv('vault.enc.json'), damaged);
    const project = await openProject(root, PASSPHRASE);
    // The backup is the vault of creation, before the second save.
    expect(project.vault.counters).toEqual({});
    expect(project.recoveryNotices).toEqual([
      'Recovered vault.enc.json from its last valid backup after content validation failed.',
    ]);
    expect(readFileSync(priv('vault.enc.json'), 'utf8')).toBe(readFileSync(priv('vault.enc.json.bak'), 'utf8'));
    expect(readFileSync(priv('vault.enc.json.corrupt'), 'utf8')).toBe(damaged);
  }, 60_000);

  it('opens a vault that is not JSON through the native recovery', async () => {
    await savedTwice();
    writeFileSync(priv('vault.enc.json'), '{"format": "tolvar-vault", ');
    const project = await openProject(root, PASSPHRASE);
    expect(project.recoveryNotices).toEqual([
      'Recovered vault.enc.json from its last valid backup after the active file was missing or corrupt.',
    ]);
  }, 60_000);

  it('gives the native sentence for a wrong passphrase although a backup exists', async () => {
    await savedTwice();
    const before = snapshot();
    expect(Object.keys(before)).toContain('vault.enc.json.bak');
    await expect(openProject(root, 'wrong passphrase')).rejects.toThrow('Incorrect passphrase or corrupted vault.');
    expect(snapshot()).toEqual(before);
  }, 60_000);

  it('says what a mistyped open recovered, since the next open finds nothing left to say', async () => {
    await savedTwice();
    writeFileSync(priv('project.json'), '{"projectId": "p1", "proj');
    await expect(openProject(root, 'wrong passphrase')).rejects.toThrow(
      'Incorrect passphrase or corrupted vault. Recovered project.json from its last valid backup after the active file was missing or corrupt.',
    );
    const project = await openProject(root, PASSPHRASE);
    expect(project.recoveryNotices).toEqual([]);
    expect(readFileSync(priv('project.json.corrupt'), 'utf8')).toBe('{"projectId": "p1", "proj');
  }, 60_000);

  it('opens ordinary projects as before: no notice with the passphrase, the native sentence without it', async () => {
    for (const [name, people] of [['Acme', 0], ['Karoo Vleis audit', 3], ['', 12]] as const) {
      rmSync(root, { recursive: true, force: true });
      const created = await createProject(root, name, PASSPHRASE);
      created.vault.counters.Person = people;
      await saveProject(created);
      const before = snapshot();
      await expect(openProject(root, `${PASSPHRASE}x`)).rejects.toThrow(/^Incorrect passphrase or corrupted vault\.$/);
      const project = await openProject(root, PASSPHRASE);
      expect(project.recoveryNotices).toEqual([]);
      expect(project.vault.counters.Person).toBe(people);
      expect(snapshot()).toEqual(before);
    }
  }, 120_000);

  it('recovers a missing project file from its backup', async () => {
    await savedTwice();
    rmSync(priv('project.json'));
    const project = await openProject(root, PASSPHRASE);
    expect(project.meta.projectName).toBe('Acme');
    expect(project.recoveryNotices).toEqual([
      'Recovered project.json from its last valid backup after the active file was missing or corrupt.',
    ]);
    expect(existsSync(priv('project.json'))).toBe(true);
  }, 60_000);
});
