// @vitest-environment node
// The Export screen's flatten count against a running scrubber-testhost on real files:
// each workbook is loaded (a "scrubber:flatten preview" measure) once for its content
// and the approved values, and counted again when either changes.
import { mkdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import ExcelJS from 'exceljs';
import { beforeEach, describe, expect, it } from 'vitest';
import { hostPerFile } from '../../../../../e2e/lib/hostPerFile';
import { buildProjectPaths } from '../project/paths.ts';
import type { ProjectSession } from '../project/projectOperations.ts';
import { addManualMapping, approveEntry, confirmFalsePositive } from '../vault/decisions.ts';
import { newMappingVault } from '../vault/mappingVault.ts';
import { previewFlatten } from './flattenPreview.ts';

const COMPANY = 'Acme (Pty) Ltd';
const ACCOUNT = '62001234567';
const LOAD = 'scrubber:flatten preview';

let root: string;
hostPerFile('scrubber', 'scrubber-flatten-count', (folder) => {
  root = folder;
});
beforeEach(() => performance.clearMeasures(LOAD));

/** Writes a workbook of `named` formulas giving the company and `numeric` giving the account number. */
async function writeBook(name: string, named: number, numeric: number): Promise<string> {
  const workbook = new ExcelJS.Workbook();
  const sheet = workbook.addWorksheet('Ledger');
  for (let i = 1; i <= named; i++) sheet.getCell(i, 1).value = { formula: `IF(C${i}>0,"${COMPANY}","")`, result: COMPANY };
  for (let i = 1; i <= numeric; i++) sheet.getCell(i, 2).value = { formula: `D${i}&""`, result: ACCOUNT };
  mkdirSync(join(root, 'in'), { recursive: true });
  const path = join(root, 'in', name);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return path;
}

function projectOf(paths: string[]): ProjectSession {
  const vault = newMappingVault('p', 'Audit', '0.2.1');
  addManualMapping(vault, COMPANY, 'Company');
  addManualMapping(vault, ACCOUNT, 'BankAccount');
  const meta = { projectId: 'p', projectName: 'Audit', createdAt: '', updatedAt: '', appVersion: '0.2.1', sourceFiles: [] };
  const files = paths.map((path) => ({ path, fileName: basename(path), status: 'scanned' as const, warnings: [], detections: 0 }));
  return { root, paths: buildProjectPaths(root), meta, vault, passphrase: 'x', appVersion: '0.2.1', files, dirty: false, recoveryNotices: [] };
}

/** The count of both calls made at once (they must agree) and the workbooks loaded for them. */
async function countTwiceAtOnce(project: ProjectSession) {
  const before = performance.getEntriesByName(LOAD).length;
  const [first, second] = await Promise.all([previewFlatten(project), previewFlatten(project)]);
  expect(second).toEqual(first);
  return { ...first, loaded: performance.getEntriesByName(LOAD).length - before };
}

describe('previewFlatten', { timeout: 60_000 }, () => {
  it('loads a workbook again only when its content or the approved values changed', async () => {
    const a = await writeBook('a.xlsx', 1, 0);
    const b = await writeBook('b.xlsx', 0, 1);
    const project = projectOf([a, b]);
    const account = project.vault.entries.find((entry) => entry.originalValue === ACCOUNT)!;

    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 2, numberTypeCellCount: 1, loaded: 2 });
    // Shown again with nothing changed.
    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 2, numberTypeCellCount: 1, loaded: 0 });
    // One workbook changed on disk under the same name.
    await writeBook('a.xlsx', 3, 0);
    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 4, numberTypeCellCount: 1, loaded: 1 });
    // A value confirmed a false positive, then approved again.
    confirmFalsePositive(project.vault, account.id);
    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 3, numberTypeCellCount: 0, loaded: 2 });
    approveEntry(project.vault, account.id);
    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 4, numberTypeCellCount: 1, loaded: 2 });
    // A workbook taken out of the project.
    project.files = project.files.filter((file) => file.path !== b);
    expect(await countTwiceAtOnce(project)).toEqual({ cellCount: 3, numberTypeCellCount: 0, loaded: 0 });
  });

});
