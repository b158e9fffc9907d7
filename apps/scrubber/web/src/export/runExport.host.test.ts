// @vitest-environment node
// The export run against a running scrubber-testhost on real folders: blockers stop
// before any file, verification before and after writing, the collision policies, the
// history record and the sealed detailed report.
import { appendFileSync, existsSync, readdirSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { basename, join } from 'node:path';
import type { ShellBridge } from '@tolvar/web/bridge';
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import { describe, expect, it, vi } from 'vitest';
import { hostPerFile } from '../../../../../e2e/lib/hostPerFile';
import { vaultOpen } from '../lib/nativeCommands.ts';
import { addSourceWorkbooks, createProject, type ProjectSession } from '../project/projectOperations.ts';
import type { EntityType } from '../vault/entityTypes.ts';
import type { MappingEntry } from '../vault/mappingVault.ts';
import { isExternalFormula } from './inspect.ts';
import { DEFAULT_EXPORT_OPTIONS, exportWithHistory, type ExportOptions } from './runExport.ts';
import { TEXT_ROW_LIMIT } from './textExports.ts';

const PASSPHRASE = 'correct horse';
let root: string;
hostPerFile('scrubber', 'scrubber-export', (folder) => {
  root = folder;
});

function approve(project: ProjectSession, entityType: EntityType, placeholder: string, value: string): void {
  const entry: MappingEntry = {
    id: placeholder, originalValue: value, variants: [value], normalizedKey: value.toLowerCase(), entityType, placeholder,
    confidence: 'high', decision: 'approved', occurrences: 1, locations: [], notes: [], reasons: [], createdAt: '', updatedAt: '',
  };
  project.vault.entries.push(entry);
}

async function writeBook(folder: string, name: string, build: (workbook: ExcelJS.Workbook) => void): Promise<string> {
  mkdirSync(folder, { recursive: true });
  const workbook = new ExcelJS.Workbook();
  build(workbook);
  const path = join(folder, name);
  writeFileSync(path, new Uint8Array(await workbook.xlsx.writeBuffer()));
  return path;
}

const plainBook = (workbook: ExcelJS.Workbook) => {
  const s = workbook.addWorksheet('Ledger');
  s.addRow(['Client', 'Amount']);
  s.addRow(['Acme (Pty) Ltd', 120]);
  s.addRow([{ formula: 'IF(B2>0,"Acme (Pty) Ltd","")', result: 'Acme (Pty) Ltd' }, 1]);
};

async function project(...books: Array<[string, string, (workbook: ExcelJS.Workbook) => void]>): Promise<ProjectSession> {
  const session = await createProject(root, 'Karoo audit', PASSPHRASE);
  const paths = [];
  for (const [folder, name, build] of books) paths.push(await writeBook(join(root, folder), name, build));
  addSourceWorkbooks(session, paths);
  approve(session, 'Company', 'Company-0001', 'Acme (Pty) Ltd');
  return session;
}

const out = (...parts: string[]) => join(root, 'sanitized-output', ...parts);
const list = (folder: string) => (existsSync(folder) ? readdirSync(folder).sort() : []);
const options = (more: Partial<ExportOptions> = {}): ExportOptions => ({ ...DEFAULT_EXPORT_OPTIONS, ...more });

// Each case writes several whole workbooks; on a machine shared with the full suite
// that takes longer than the unit tests' usual limit.
describe('exportWithHistory', { timeout: 90_000 }, () => {
  it('replaces an approved value in the literal text of number formats, also of empty cells and columns', async () => {
    const session = await project(['in', 'Book.xlsx', (w) => {
      const s = w.addWorksheet('S');
      s.getCell('A1').value = 5;
      s.getCell('A1').numFmt = '"Acme (Pty) Ltd "0.00';
      s.getCell('B4').numFmt = '"Due by ACME PTY LTD: "#,##0';
      s.getColumn(3).numFmt = '0.00" for Acme (Pty) Ltd";[Red]-0.00';
      s.getCell('D1').value = 7;
      s.getCell('D1').numFmt = '"R "#,##0.00';
    }]);
    const summary = await exportWithHistory(session, options());
    expect(summary.warnings).toContain('Approved values were replaced in the text of number formats. Review the formatted cells in the output.');
    const zip = await JSZip.loadAsync(readFileSync(out('xlsx', summary.xlsxFiles[0]!)));
    const styles = await zip.file('xl/styles.xml')!.async('string');
    expect(styles).not.toMatch(/acme/i);
    expect(styles).toContain('formatCode="&quot;Company-0001 &quot;0.00"');
    expect(styles).toContain('formatCode="&quot;Due by Company-0001: &quot;#,##0"');
    expect(styles).toContain('formatCode="0.00&quot; for Company-0001&quot;;[Red]-0.00"');
    // A format without a value stays as it was.
    expect(styles).toContain('formatCode="&quot;R &quot;#,##0.00"');
  });

  it('writes all four outputs, verified, and seals the detailed report', async () => {
    const session = await project(['in', 'Acme (Pty) Ltd.xlsx', plainBook]);
    const summary = await exportWithHistory(session, options({ csv: true, markdown: true, report: true }));
    // The source's name held the approved company: every output gets a neutral name.
    expect(summary.xlsxFiles).toEqual(['workbook-01.sanitized.xlsx']);
    expect(summary.csvFiles).toEqual(['workbook-01 - Ledger.csv']);
    expect(summary.aiFiles).toEqual(['workbook-01.md']);
    expect(summary.warnings.some((w) => w.includes('Output was written with a neutral name (workbook-01)'))).toBe(true);
    expect(summary.reportFiles).toHaveLength(1);
    expect(summary.verification).toEqual({ outputsChecked: 4, canariesChecked: 1 });
    expect(summary.totalReplacements).toBe(2);
    expect(summary.warnings.some((w) => w.includes('was flattened'))).toBe(true);
    expect(list(out('xlsx'))).toEqual(['workbook-01.sanitized.xlsx']);
    expect(readFileSync(out('csv', 'workbook-01 - Ledger.csv'), 'utf8')).toBe('\uFEFFClient,Amount\r\nCompany-0001,120\r\nCompany-0001,1');
    const safe = JSON.parse(readFileSync(out(summary.reportFiles[0]!), 'utf8'));
    expect(safe.outputFiles).toEqual({ xlsx: summary.xlsxFiles, csv: summary.csvFiles, aiExport: summary.aiFiles });
    for (const name of [...list(out('xlsx')), ...list(out('csv')), ...list(out('ai-export')), ...summary.reportFiles]) {
      const file = [out('xlsx', name), out('csv', name), out('ai-export', name), out(name)].find(existsSync)!;
      expect(readFileSync(file).includes(Buffer.from('Acme')), name).toBe(false);
    }
    const runs = readdirSync(join(root, '.tolvar-sanitizer', 'runs'));
    expect(runs).toHaveLength(1);
    const detailed = JSON.parse(await vaultOpen(PASSPHRASE, readFileSync(join(root, '.tolvar-sanitizer', 'runs', runs[0]!), 'utf8')));
    expect(detailed).toMatchObject({ reportKind: 'detailed', projectName: 'Karoo audit', files: [{ originalFileName: 'Acme (Pty) Ltd.xlsx' }] });
    const record = session.vault.exports.at(-1)!;
    expect(record).toMatchObject({ status: 'verified', verification: { outputsChecked: 4, canariesChecked: 1 } });
    expect(record.outputPaths).toHaveLength(4);
  });

  // The scan can take a heading for a name: "Bank account" approved as a client is, run
  // together, the type of the bank-account placeholders this export writes beside it.
  it('exports a ledger whose approved client name is a placeholder type run together', async () => {
    const session = await project(['in', 'Bank ledger.xlsx', (workbook) => {
      const s = workbook.addWorksheet('Ledger');
      s.addRow(['Client', 'Bank account']);
      s.addRow(['Acme (Pty) Ltd', '6212345678']);
    }]);
    approve(session, 'Client', 'Client-0001', 'Bank account');
    approve(session, 'BankAccount', 'BankAccount-0001', '6212345678');
    const summary = await exportWithHistory(session, options({ csv: true, markdown: true }));
    expect(summary.verification).toEqual({ outputsChecked: 3, canariesChecked: 3 });
    expect(readFileSync(out('csv', summary.csvFiles[0]!), 'utf8')).toBe('\uFEFFClient,Client-0001\r\nCompany-0001,BankAccount-0001');
    expect(session.vault.exports.at(-1)).toMatchObject({ status: 'verified' });
  });

  it.each([
    ['an image', (w: ExcelJS.Workbook) => {
      const s = w.addWorksheet('S');
      const id = w.addImage({ base64: 'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', extension: 'png' });
      s.addImage(id, 'A1:B2');
    }, 'embedded images or objects cannot be inspected reliably'],
    ['a formula into another workbook', (w: ExcelJS.Workbook) => {
      w.addWorksheet('S').getCell('A1').value = { formula: "'[1]Q3 Sheet'!B2", result: 4 };
    }, 'external-workbook formula cannot be verified safely'],
  ])('stops before any file on %s', async (_, build, message) => {
    const session = await project(['in', 'Book.xlsx', build]);
    await expect(exportWithHistory(session, options())).rejects.toThrow(`Sanitized export is blocked by 1 unsupported sensitive workbook location(s): Book.xlsx`);
    await expect(exportWithHistory(session, options())).rejects.toThrow(message);
    expect(existsSync(out())).toBe(false);
    expect(session.vault.exports.map((r) => r.status)).toEqual(['failed', 'failed']);
  });

  it('fails verification before writing when a value stands where the writer does not reach', async () => {
    const session = await project(['in', 'Book.xlsx', (w) => {
      // A font named like the client: the writer keeps fonts as they are.
      const s = w.addWorksheet('S');
      s.getCell('A1').value = 5;
      s.getCell('A1').font = { name: 'Acme (Pty) Ltd' };
    }]);
    await expect(exportWithHistory(session, options())).rejects.toThrow(
      'Independent export verification failed: 1 residual known value(s) were found (Book.sanitized.xlsx · xl/styles.xml · cell style or number format · Company-0001). No sanitized-success status was recorded.',
    );
    expect(existsSync(out())).toBe(false);
    expect(session.vault.exports.at(-1)).toMatchObject({ status: 'failed', message: expect.stringContaining('Independent export verification failed') });
  });

  it('reads each output back before writing the next, and stops at one changed on disk after its write', async () => {
    const session = await project(['in', 'Book.xlsx', plainBook]);
    const page = globalThis as unknown as { window: { __TOLVAR__: ShellBridge } };
    const bridge = page.window.__TOLVAR__;
    const calls: string[] = [];
    page.window = {
      __TOLVAR__: {
        kind: 'testhost',
        async invoke(command, args = {}) {
          const reply = await bridge.invoke(command, args);
          const path = String(args.path ?? '');
          if (path.includes('sanitized-output') && /^(write|read)_/.test(command)) calls.push(`${command} ${basename(path)}`);
          // Another program changes the CSV between its write and its read-back.
          if (command === 'write_text_file' && path.endsWith('.csv')) appendFileSync(path, 'x');
          return reply;
        },
      },
    };
    try {
      await expect(exportWithHistory(session, options({ csv: true, markdown: true }))).rejects.toThrow(
        'Independent export verification failed: Book - Ledger.csv as read back from disk is not the output that was verified. No sanitized-success status was recorded.',
      );
    } finally {
      page.window.__TOLVAR__ = bridge;
    }
    expect(calls).toEqual([
      'write_file_b64 Book.sanitized.xlsx',
      'read_file_b64 Book.sanitized.xlsx',
      'write_text_file Book - Ledger.csv',
      'read_text_file Book - Ledger.csv',
    ]);
    expect(list(out('ai-export'))).toEqual([]);
    expect(session.vault.exports.at(-1)).toMatchObject({ status: 'failed' });
  });

  it('versions, cancels or replaces an existing output, and keeps two same-named sources apart', async () => {
    const session = await project(['a', 'Book.xlsx', plainBook], ['b', 'Book.xlsx', plainBook]);
    const first = await exportWithHistory(session, options());
    expect(first.xlsxFiles).toEqual(['Book.sanitized.xlsx', 'Book.sanitized (2).xlsx']);
    const second = await exportWithHistory(session, options());
    expect(second.xlsxFiles).toEqual(['Book.sanitized (3).xlsx', 'Book.sanitized (4).xlsx']);
    const before = list(out('xlsx'));
    await expect(exportWithHistory(session, options({ collisionPolicy: 'cancel' }))).rejects.toThrow(
      `Export cancelled: output already exists at ${out('xlsx', 'Book.sanitized.xlsx')}. No file was changed.`,
    );
    expect(list(out('xlsx'))).toEqual(before);
    expect(session.vault.exports.at(-1)!.status).toBe('cancelled');
    writeFileSync(out('xlsx', 'Book.sanitized.xlsx'), 'old');
    const replaced = await exportWithHistory(session, options({ collisionPolicy: 'replace' }));
    // The second source's name was taken by the first output of this run: it gets the next free name, whatever the policy.
    expect(replaced.xlsxFiles).toEqual(['Book.sanitized.xlsx', 'Book.sanitized (5).xlsx']);
    expect(readFileSync(out('xlsx', 'Book.sanitized.xlsx')).subarray(0, 2).toString()).toBe('PK');
    expect(list(out('xlsx'))).toEqual([...before, 'Book.sanitized (5).xlsx'].sort());
  });

  it('names every blocker of every workbook, and writes nothing when only a later workbook is blocked', async () => {
    const linkedTo = (book: string) => (w: ExcelJS.Workbook) => {
      w.addWorksheet('S').getCell('A1').value = { formula: `[${book}]Sheet1!A1`, result: 1 };
    };
    const session = await project(['in', 'Clean.xlsx', plainBook], ['in', 'Late.xlsx', linkedTo('Q3.xlsx')], ['in', 'Later.xlsx', linkedTo('Q4.xlsx')]);
    const failure = exportWithHistory(session, options({ csv: true, markdown: true, report: true }));
    await expect(failure).rejects.toThrow('Sanitized export is blocked by 2 unsupported sensitive workbook location(s): Late.xlsx · S!A1: external-workbook formula');
    await expect(failure).rejects.toThrow(' | Later.xlsx · S!A1: external-workbook formula');
    expect(existsSync(out())).toBe(false);
    expect(readdirSync(join(root, '.tolvar-sanitizer', 'runs'))).toEqual([]);
  });

  it('seals a second detailed report of the same second beside the first, as " (2)"', async () => {
    const session = await project(['in', 'Book.xlsx', plainBook]);
    vi.useFakeTimers({ toFake: ['Date'] });
    try {
      vi.setSystemTime(new Date(2026, 11, 15, 9, 30, 5));
      await exportWithHistory(session, options({ report: true }));
      const second = await exportWithHistory(session, options({ report: true }));
      expect(second.reportFiles).toEqual(['run-20261215-093005-report (2).json']);
    } finally {
      vi.useRealTimers();
    }
    const runsDir = join(root, '.tolvar-sanitizer', 'runs');
    const runs = readdirSync(runsDir).sort();
    // " (n)" goes before the last extension, as for every versioned name.
    expect(runs).toEqual(['run-20261215-093005-detailed-report.enc (2).json', 'run-20261215-093005-detailed-report.enc.json']);
    for (const name of runs) {
      expect(JSON.parse(await vaultOpen(PASSPHRASE, readFileSync(join(runsDir, name), 'utf8'))).reportKind, name).toBe('detailed');
    }
  });

  // A project of many reviewed values makes a detailed report of several pieces: it
  // opens to the text the whole report was written as, character for character.
  it('seals a detailed report of many pieces as one indented text', async () => {
    const session = await project(['in', 'Book.xlsx', plainBook]);
    for (let i = 0; i < 3000; i++) {
      session.vault.entries.push({
        id: `dismissed-${i}`, originalValue: `Mokoena ${i} é`, variants: [`Mokoena ${i} é`], normalizedKey: `mokoena ${i}`,
        entityType: 'Person', placeholder: `Person-${i}`, confidence: 'low', decision: 'false_positive', occurrences: 8,
        locations: Array.from({ length: 8 }, (_, r) => ({ file: 'Book.xlsx', sheet: 'Ledger "A"', cell: `C${r + 2}`, kind: 'cell' as const })),
        notes: ['line\nbreak'], reasons: [], createdAt: '', updatedAt: '',
      });
    }
    await exportWithHistory(session, options());
    const runsDir = join(root, '.tolvar-sanitizer', 'runs');
    const [name] = readdirSync(runsDir);
    const text = await vaultOpen(PASSPHRASE, readFileSync(join(runsDir, name!), 'utf8'));
    expect(text.length).toBeGreaterThan(3_000_000);
    const detailed = JSON.parse(text);
    expect(text).toBe(JSON.stringify(detailed, null, 2));
    expect(detailed.entries).toHaveLength(3001);
    expect(detailed.entries.at(-1).originalValue).toBe('Mokoena 2999 é');
    expect(detailed.entries.at(-1).locations.at(-1)).toEqual({ file: 'Book.xlsx', sheet: 'Ledger "A"', cell: 'C9', kind: 'cell' });
  });

  it('warns on the Summary when a sheet is cut at the CSV row limit', async () => {
    const session = await project(['in', 'Long.xlsx', (w) => {
      const s = w.addWorksheet('Journal');
      for (let r = 1; r <= TEXT_ROW_LIMIT + 1; r++) s.getCell(r, 1).value = r;
      s.getCell(2, 2).value = 'Acme (Pty) Ltd';
    }], ['in', 'Short.xlsx', plainBook]);
    const summary = await exportWithHistory(session, options({ xlsx: false, csv: true }));
    expect(summary.csvFiles).toEqual(['Long - Journal.csv', 'Short - Ledger.csv']);
    expect(summary.warnings.filter((w) => w.includes('truncated'))).toEqual(['Long - Journal.csv: sheet truncated in CSV export.']);
    const lines = readFileSync(out('csv', 'Long - Journal.csv'), 'utf8').split('\r\n');
    expect(lines).toHaveLength(TEXT_ROW_LIMIT);
    expect([lines[1], lines.at(-1)]).toEqual(['2,Company-0001', `${TEXT_ROW_LIMIT},`]);
  });

  it('exports workbooks whose formulas refer to tables of their own', async () => {
    const session = await project(['in', 'Tables.xlsx', (w) => {
      const s = w.addWorksheet('S');
      s.getCell('A1').value = { formula: 'SUM(Table1[Amount])', result: 3 };
      s.getCell('A2').value = { formula: 'Table1[[#This Row],[Amount]]*2', result: 3 };
      s.getCell('A3').value = { formula: '[@Amount]+1', result: 3 };
    }]);
    expect((await exportWithHistory(session, options())).xlsxFiles).toEqual(['Tables.sanitized.xlsx']);
  });
});

describe('isExternalFormula', () => {
  it.each([
    ['[1]Sheet1!A1', true],
    ["'[1]Q3 Sheet'!B2", true],
    ['[Book2.xlsx]Sheet1!A1', true],
    ['[1]!Rate', true],
    ['SUM([1]Sheet1!A1:A3)+2', true],
    ['Table1[Amount]', false],
    ['Table1[[#This Row],[Amount]]', false],
    ['[@Amount]', false],
    ["SUM(Table1[Amount])+'My Sheet'!A1", false],
  ])('%s → %s', (formula, external) => {
    expect(isExternalFormula(formula)).toBe(external);
  });
});
