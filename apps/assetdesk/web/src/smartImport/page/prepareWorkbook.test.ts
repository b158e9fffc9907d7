// @vitest-environment node
// A chosen file read for the wizard: refusals before any reading, and the guides of a
// committed messy register.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { sizedPackage } from '../fixtures/sizedPackage.ts';
import { PAYLOAD_BLOCKED } from '../preflightLimits.ts';
import { prepareWorkbook, XLSX_ONLY_UPLOAD } from './prepareWorkbook.ts';

const fixture = (name: string) => new Uint8Array(readFileSync(join(__dirname, '../fixtures', name)));

describe('preparing an uploaded workbook', () => {
  it.each(['register.xls', 'register.csv', 'register.xlsx.bak'])('refuses %s before reading it', async (name) => {
    let read = false;
    const result = await prepareWorkbook(name, 10, async () => {
      read = true;
      return new Uint8Array();
    });
    expect(result).toEqual({ kind: 'refused', error: XLSX_ONLY_UPLOAD });
    expect(read).toBe(false);
  });

  it('refuses bytes that are not a workbook with the preflight sentence', async () => {
    const result = await prepareWorkbook('register.xlsx', 9, async () => new TextEncoder().encode('not a zip'));
    expect(result.kind).toBe('refused');
    expect(result.kind === 'refused' && result.error).toBe('Could not read Excel workbook zip structure.');
  });

  it('stops at a blocked preflight with its reason and its other warnings', async () => {
    const header = ['Asset number', 'Description', 'Cost', 'Purchase date'];
    const bytes = await sizedPackage({ sheets: [{ name: 'Computers', rows: [header, ['A1', 'Laptop', 100, 45000]] }, { name: 'Notes', rows: [['x']] }], sharedStringsBytes: 10_000_000 });
    const result = await prepareWorkbook('register.xlsx', bytes.length, async () => bytes);
    expect(result).toEqual({
      kind: 'refused',
      error: [
        PAYLOAD_BLOCKED,
        'Shared strings XML is very large (10 MB). The register may be bloated or contain heavy text history.',
        'Tolvar suggests excluding 1 non-asset or noisy sheet before scanning: Notes.',
      ].join('; '),
    });
  });

  it('reads the guides of the sheets the preflight keeps', async () => {
    const bytes = fixture('messy-multi-class.xlsx');
    const result = await prepareWorkbook('messy-multi-class.xlsx', bytes.length, async () => bytes);
    if (result.kind !== 'ready') throw new Error(result.error);
    const { workbook } = result;
    expect(workbook.guides.length).toBeGreaterThan(0);
    for (const name of workbook.excludedSheets) expect(workbook.guides.map((g) => g.sheetName)).not.toContain(name);
    expect(workbook.excludedSheets).toEqual(workbook.preflight.suggestedExcludedSheets);
  });
});
