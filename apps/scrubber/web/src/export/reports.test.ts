import { describe, expect, it } from 'vitest';
import { seededRandom } from '@tolvar/web/seededRandom.ts';
import { jsonTextPieces } from '../lib/jsonPieces.ts';
import type { ScanWarning } from '../project/projectFile.ts';
import { addManualMapping } from '../vault/decisions.ts';
import type { EntityType } from '../vault/entityTypes.ts';
import { newMappingVault, type LocationKind } from '../vault/mappingVault.ts';
import { activeEntries, replacementRules } from '../vault/vaultStats.ts';
import { buildReplacer } from './replacer.ts';
import { buildDetailedReport, DISCLAIMERS, type ReportRun } from './reports.ts';

// A small run drawn from a seed: a vault of people, organisations and numbers (some
// ignored, some with places), texts replaced so that written forms are noted, and files
// with warnings of every shape.
function drawnRun(seed: number): ReportRun {
  const next = seededRandom(seed);
  const pick = <T>(items: readonly T[]): T => items[Math.floor(next() * items.length)]!;
  const count = (most: number) => Math.floor(next() * (most + 1));
  const values: Array<[string, EntityType]> = [
    ['Thandiwe Mokoena', 'Person'],
    ['Karoo Vleis (Pty) Ltd', 'Client'],
    ['Pieter Smit', 'Employee'],
    ['6200012345', 'BankAccount'],
    ['thandiwe@karoo.co.za', 'Email'],
    ['Ubuntu "Braai" Supplies', 'Supplier'],
    ['Émile Ndlovu', 'Director'],
  ];
  const vault = newMappingVault(`p${seed}`, 'Drawn run', '0.2.1');
  for (const [value, type] of values) if (next() < 0.7) addManualMapping(vault, value, type);
  const kinds: LocationKind[] = ['cell', 'note', 'hyperlink', 'sheetName', 'fileName'];
  for (const entry of vault.entries) {
    if (next() < 0.25) entry.decision = 'ignored';
    if (next() < 0.3) entry.notes.push(pick(['seen twice', 'line\nbreak', 'é€😀']));
    for (let i = count(3); i > 0; i--) {
      const kind = pick(kinds);
      // A stored place can carry more than the report names, and leave out what it may.
      entry.locations.push(kind === 'fileName' ? { file: 'Book.xlsx', kind } : ({ kind, cell: `C${i}`, file: 'Book.xlsx', sheet: 'Sheet 1', seen: 3 } as never));
    }
  }
  const replacer = buildReplacer(replacementRules(vault));
  const texts = ['MOKOENA, Thandiwe paid', 'T. Mokoena', 'Karoo Vleis', 'acc 620 001 2345', 'karoovleis.co.za', 'Smit, Pieter', 'nothing here'];
  for (let i = count(5); i > 0; i--) replacer.apply(pick(texts));
  const warning = (file: string): ScanWarning =>
    pick([
      () => ({ code: 'numeric-cell-replaced', fileName: file, sheet: 'Ledger', cell: `H${count(999)}`, message: 'Numeric cell Ledger!H2 was replaced with BankAccount-0001.' }),
      () => ({ fileName: file, message: 'A "quoted"\tmessage\\' }),
      () => ({ code: 'hidden-sheet', fileName: file, sheet: 'Sheet\u2028Two', message: 'Hidden sheet.' }),
    ])();
  const files = Array.from({ length: count(3) }, (_, i) => {
    const file = `Book ${i}.xlsx`;
    return { originalFileName: file, sanitizedFileName: `workbook-0${i + 1}.sanitized.xlsx`, replacements: count(50), warnings: Array.from({ length: count(6) }, () => warning(file)) };
  });
  return {
    projectName: pick(['Drawn run', 'Mokoena audit 2026']),
    appVersion: '0.2.1',
    runAt: '2026-04-15T08:30:00.000Z',
    files,
    outputs: { xlsx: files.map((f) => f.sanitizedFileName), csv: [], aiExport: next() < 0.5 ? ['workbook-01.md'] : [] },
    vault,
    replacer,
  };
}

// The report as the export wrote it with every list gathered in full: the text the
// sealed file has always held.
function gatheredReport(run: ReportRun) {
  const writtenForms = run.replacer.writtenFormsFound();
  const counts: Record<string, number> = {};
  for (const e of activeEntries(run.vault)) counts[e.entityType] = (counts[e.entityType] ?? 0) + 1;
  return {
    reportKind: 'detailed',
    sensitivity: 'SENSITIVE - contains original values. Keep inside the project folder.',
    tool: `Tolvar Scrubber v${run.appVersion}`,
    projectName: run.projectName,
    runAt: run.runAt,
    appVersion: run.appVersion,
    files: run.files,
    outputFiles: run.outputs,
    totalReplacements: run.files.reduce((sum, file) => sum + file.replacements, 0),
    entityCounts: counts,
    entries: run.vault.entries.map((e) => ({
      placeholder: e.placeholder,
      entityType: e.entityType,
      originalValue: e.originalValue,
      variants: e.variants,
      decision: e.decision,
      confidence: e.confidence,
      occurrences: e.occurrences,
      notes: e.notes,
      replacedWrittenAs: writtenForms.get(e.placeholder) ?? [],
      locations: e.locations.map((l) => ({ file: l.file, sheet: l.sheet, cell: l.cell, kind: l.kind })),
    })),
    ignoredValues: run.vault.entries.filter((e) => e.decision === 'ignored').map((e) => e.originalValue),
    warnings: run.files.flatMap((file) => file.warnings),
    disclaimers: [...DISCLAIMERS],
  };
}

describe('buildDetailedReport', () => {
  it('draws, piece by piece, the text of the report gathered whole, for drawn runs and piece lengths', () => {
    let writtenAs = 0;
    for (let seed = 1; seed <= 300; seed++) {
      const run = drawnRun(seed);
      const whole = JSON.stringify(gatheredReport(run), null, 2);
      const pieceChars = 1 + ((seed * 37) % 400);
      const pieces = [...jsonTextPieces(buildDetailedReport(run), pieceChars)];
      expect(pieces.join(''), `seed ${seed}`).toBe(whole);
      // JSON.stringify of the report as built writes it the same.
      expect(JSON.stringify(buildDetailedReport(run), null, 2), `seed ${seed}`).toBe(whole);
      writtenAs += [...run.replacer.writtenFormsFound().values()].flat().length;
    }
    // The drawn runs did note written forms, so those lists were compared filled.
    expect(writtenAs).toBeGreaterThan(50);
  });

  // A ledger's report: every warning written twice (under its file and in the list of
  // all), cut into pieces of about the asked length.
  it('writes a long list of warnings in pieces without gathering them', () => {
    const run = drawnRun(7);
    const warnings = Array.from({ length: 30_000 }, (_, i) => ({ code: 'numeric-cell-replaced', fileName: 'ledger.xlsx', sheet: 'Ledger', cell: `H${i + 2}`, message: `Numeric cell Ledger!H${i + 2} was replaced.` }));
    run.files = [{ originalFileName: 'ledger.xlsx', sanitizedFileName: 'ledger.sanitized.xlsx', replacements: 30_000, warnings }];
    const pieces = [...jsonTextPieces(buildDetailedReport(run), 50_000)];
    expect(pieces.join('')).toBe(JSON.stringify(gatheredReport(run), null, 2));
    expect(pieces.length).toBeGreaterThan(100);
    for (const piece of pieces.slice(0, -1)) expect(piece.length).toBeLessThan(51_000);
  });
});
