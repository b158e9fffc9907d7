// The four project operations the shell calls: create, open and save a project
// folder, and add or remove its source workbooks. The mapping vault is kept only
// sealed under the project's passphrase; the native side keeps a ".bak" of each
// private file it replaces and recovers from it.
import { errorText } from '@tolvar/web/bridge';
import { newProjectId } from '../lib/ids.ts';
import {
  createDirAll,
  getAppVersion,
  pathExists,
  readTextFile,
  readTextFileRecoverable,
  restoreTextFileFromBackup,
  vaultOpen,
  sealToFile,
  writeTextFile,
} from '../lib/nativeCommands.ts';
import { newMappingVault, parseVault, serializeVault, type MappingVault } from '../vault/mappingVault.ts';
import { baseName, buildProjectPaths, type ProjectPaths } from './paths.ts';
import {
  filesFromMeta,
  parseProjectMeta,
  serializeProjectMeta,
  type ProjectMeta,
  type SourceWorkbook,
} from './projectFile.ts';

export interface ProjectSession {
  root: string;
  paths: ProjectPaths;
  meta: ProjectMeta;
  vault: MappingVault;
  /** Kept in memory while the project is open, to seal the vault and the run reports. */
  passphrase: string;
  appVersion: string;
  files: SourceWorkbook[];
  dirty: boolean;
  /** The native side's recovery notices, shown on the Project screen. */
  recoveryNotices: string[];
}

export const MIN_PASSPHRASE = 8;
export const SHORT_PASSPHRASE = 'Choose a passphrase of at least 8 characters. It protects the mapping vault.';
export const ALREADY_A_PROJECT = 'This folder already contains a sanitizer project. Use "Open project" instead.';
export const NO_PROJECT = 'No sanitizer project found in this folder. Choose the folder that contains ".tolvar-sanitizer".';

const backupOf = (path: string) => `${path}.bak`;

export async function createProject(root: string, name: string, passphrase: string): Promise<ProjectSession> {
  if (passphrase.length < MIN_PASSPHRASE) throw new Error(SHORT_PASSPHRASE);
  const paths = buildProjectPaths(root);
  // A vault or a backup left without its project file still holds the mapping of
  // earlier exports: sealing a new vault over it, and the next save pushing it out of
  // ".bak", would lose that mapping for good.
  for (const existing of [paths.metaFile, paths.vaultFile, backupOf(paths.metaFile), backupOf(paths.vaultFile)]) {
    if (await pathExists(existing)) throw new Error(ALREADY_A_PROJECT);
  }
  const appVersion = await getAppVersion();
  const now = new Date().toISOString();
  const meta: ProjectMeta = {
    projectId: newProjectId(),
    projectName: name.trim() || 'Untitled project',
    createdAt: now,
    updatedAt: now,
    appVersion,
    sourceFiles: [],
  };
  const vault = newMappingVault(meta.projectId, meta.projectName, appVersion);
  await createDirAll(paths.projectDir);
  await createDirAll(paths.runsDir);
  await writeTextFile(paths.metaFile, serializeProjectMeta(meta), true);
  await sealToFile(paths.vaultFile, passphrase, serializeVault(vault), true);
  return { root, paths, meta, vault, passphrase, appVersion, files: [], dirty: false, recoveryNotices: [] };
}

/**
 * Opens the vault text with the passphrase; when that fails, tries the vault's backup
 * and, when the backup opens, has the native side restore the active file from it.
 * Any failure of that fallback leaves the first error in force.
 */
async function openVaultText(
  vaultFile: string,
  sealed: { contents: string; notice: string | null },
  passphrase: string,
): Promise<{ plaintext: string; notice: string | null }> {
  try {
    return { plaintext: await vaultOpen(passphrase, sealed.contents), notice: sealed.notice };
  } catch (firstError) {
    try {
      const plaintext = await vaultOpen(passphrase, await readTextFile(backupOf(vaultFile)));
      const restored = await restoreTextFileFromBackup(vaultFile);
      return { plaintext, notice: restored.notice };
    } catch {
      throw firstError;
    }
  }
}

/**
 * The project file and the opened vault; `recovered` gains each notice of the native
 * recovery as the reads make it. The notices shown are the project file's and the
 * vault's as finally opened.
 */
async function readProject(paths: ProjectPaths, passphrase: string, recovered: string[]) {
  const metaRead = await readTextFileRecoverable(paths.metaFile);
  if (metaRead.notice) recovered.push(metaRead.notice);
  const vaultRead = await readTextFileRecoverable(paths.vaultFile);
  if (vaultRead.notice) recovered.push(vaultRead.notice);
  const meta = parseProjectMeta(metaRead.contents);
  const opened = await openVaultText(paths.vaultFile, vaultRead, passphrase);
  const vault = parseVault(opened.plaintext);
  return { meta, vault, notices: [metaRead.notice, opened.notice].filter((notice): notice is string => !!notice) };
}

export async function openProject(root: string, passphrase: string): Promise<ProjectSession> {
  const paths = buildProjectPaths(root);
  // A missing project file with a backup is the native recovery's to bring back.
  if (!(await pathExists(paths.metaFile)) && !(await pathExists(backupOf(paths.metaFile)))) {
    throw new Error(NO_PROJECT);
  }
  // Reading may already have put a file back from its backup. When the open then
  // fails (a mistyped passphrase), that is said with the failure: the next open finds
  // nothing left to recover and could not say it.
  const recovered: string[] = [];
  let opened: { meta: ProjectMeta; vault: MappingVault; notices: string[] };
  try {
    opened = await readProject(paths, passphrase, recovered);
  } catch (failure) {
    if (recovered.length === 0) throw failure;
    throw new Error(`${errorText(failure)} ${recovered.join(' ')}`, { cause: failure });
  }
  const { meta, vault } = opened;
  const appVersion = await getAppVersion();
  return {
    root,
    paths,
    meta,
    vault,
    passphrase,
    appVersion,
    // Projects saved before the names moved into the vault keep them in the project file.
    files: filesFromMeta({ ...meta, sourceFiles: vault.sourceFiles ?? meta.sourceFiles }),
    dirty: false,
    recoveryNotices: opened.notices,
  };
}

/**
 * Seals the vault and writes it, then the project file. The source workbooks' names
 * (never their paths) are sealed in the vault: a file name often names the client.
 */
export async function saveProject(project: ProjectSession): Promise<void> {
  project.meta.updatedAt = new Date().toISOString();
  project.vault.sourceFiles = project.files.map((file) => file.fileName);
  project.meta.sourceFiles = [];
  await sealToFile(project.paths.vaultFile, project.passphrase, serializeVault(project.vault), true);
  await writeTextFile(project.paths.metaFile, serializeProjectMeta(project.meta), true);
  project.dirty = false;
}

export interface AddedWorkbooks {
  added: string[];
  duplicates: string[];
  rejected: string[];
}

/** Adds .xlsx paths not yet in the list; a workbook awaiting relinking is replaced by its new path. */
export function addSourceWorkbooks(project: ProjectSession, paths: readonly string[]): AddedWorkbooks {
  const result: AddedWorkbooks = { added: [], duplicates: [], rejected: [] };
  for (const path of paths) {
    if (!path.toLowerCase().endsWith('.xlsx')) {
      result.rejected.push(path);
      continue;
    }
    if (project.files.some((file) => file.path.toLowerCase() === path.toLowerCase())) {
      result.duplicates.push(path);
      continue;
    }
    const fileName = baseName(path);
    project.files = project.files.filter(
      (file) => !(file.status === 'error' && file.fileName.toLowerCase() === fileName.toLowerCase()),
    );
    project.files.push({ path, fileName, status: 'imported', warnings: [], detections: 0 });
    result.added.push(path);
  }
  if (result.added.length > 0) project.dirty = true;
  return result;
}

export function removeSourceWorkbook(project: ProjectSession, path: string): void {
  project.files = project.files.filter((file) => file.path !== path);
  project.dirty = true;
}
