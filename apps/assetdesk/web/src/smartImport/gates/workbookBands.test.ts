import { describe, expect, it } from 'vitest';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import { noDecisions, stagedRow } from '../export/testRows.ts';
import { importSafety } from '../importSafety.ts';
import type { IssueGroup, IssueType } from '../issueGroup.ts';
import { BLANK_METADATA_SHEETS, bands as reviewBands } from './bands.ts';
import { type ReadinessCounts, readinessSentence } from './readinessSentence.ts';

const item = (id: string, issueType: IssueType, rowIds: string[], extra: Partial<IssueGroup> = {}): IssueGroup => ({
  id, issueType, severity: 'medium', issueLevel: 'advisory', title: id, description: '', affectedRowIds: rowIds, affectedRowCount: rowIds.length,
  suggestedFixes: [], acknowledged: false, ...extra,
});

const asset = (sheet: string, n: number, code: string) =>
  stagedRow(sheet, n, { referenceCode: code, description: `Laptop ${code}`, purchaseDate: '2022-03-15', cost: 1000, accDepreciationAtTakeOn: 100, usefulLife: 3 }, { suggestedClass: 'Computer' });

describe('review bands of a built workbook', () => {
  const rows = [
    asset('Computers', 4, 'C-1'), asset('Computers', 5, 'C-2'), asset('Computers', 6, 'C-3'),
    stagedRow('Computers', 7, { description: 'Mystery' }, { status: 'unclassified' }),
    stagedRow('Computers', 8, { description: 'Puzzle' }, { status: 'unclassified' }),
    stagedRow('Computers', 9, { description: 'Lone' }, { status: 'excluded' }),
    stagedRow('Notes', 1, {}, { rowType: 'metadata', status: 'excluded' }),
    stagedRow('Notes', 2, {}, { rowType: 'blank', status: 'excluded' }),
    stagedRow('Cover', 1, {}, { rowType: 'metadata', status: 'excluded' }),
    stagedRow('Computers', 10, {}, { rowType: 'blank', status: 'excluded' }),
  ];
  const duplicate = item('dup', 'duplicate_asset', ['Computers_4', 'Computers_5']);
  const zero = item('zero', 'zero_value_rows', ['Computers_6']);

  it('keeps an acknowledged duplicate group in the Check band and its rows out of Must fix', () => {
    const inputs = noDecisions({ issueGroups: [{ ...duplicate, acknowledged: true }, zero], issueAcknowledgements: [{ issueGroupId: 'dup' }] });
    const built = buildCleanWorkbook(rows, inputs);
    const bands = reviewBands({ rows, issueGroups: inputs.issueGroups, reconciliationEntries: built.reconciliation.entries });
    expect(bands.checkItems.map((i) => i.id)).toEqual(['dup']);
    expect(bands.mustFixItems.map((i) => [i.id, i.affectedRowIds])).toEqual([['zero', ['Computers_6']]]);
    expect(built.acceptedRowIds).toEqual(['Computers_4', 'Computers_5']);
  });

  it('leaves rows held only by an unacknowledged duplicate group out of Must fix rows, groups reasons and merges blank sheets', () => {
    const built = buildCleanWorkbook(rows, noDecisions({ issueGroups: [duplicate, zero] }));
    const bands = reviewBands({ rows, issueGroups: [duplicate, zero], reconciliationEntries: built.reconciliation.entries });
    const all = [...bands.individualRows, ...bands.reasonGroups.flatMap((g) => g.rows)].map((r) => r.rowId);
    expect(all).not.toContain('Computers_4');
    expect(bands.reasonGroups.map((g) => [g.sourceSheet, g.reasonCode, g.rows.length])).toEqual([['Computers', 'row_status', 2]]);
    expect(bands.individualRows.map((r) => r.rowId)).toEqual(['Computers_6', 'Computers_9']);
    expect(bands.structuralGroups.map((g) => [g.sourceSheet, g.rows.length])).toEqual([[BLANK_METADATA_SHEETS, 3], ['Computers', 1]]);
  });
});

describe('readiness sentence, with and without an import safety verdict', () => {
  const base: ReadinessCounts = { normalImportRejected: 0, focusedItems: 0, hiddenItems: 0 };
  const blocked = importSafety([{ ready: false, unclassified: true }], ['FAR']);
  const guided = importSafety([{ ready: true, unclassified: false }], ['FAR']);
  const cases: Array<[string, Partial<ReadinessCounts>, ReturnType<typeof importSafety> | null, string]> = [
    ['automatic import blocked', {}, blocked, blocked.message],
    ['guided import required', { focusedItems: 2 }, guided, guided.message],
    ['rows the normal import rejects', { normalImportRejected: 1, focusedItems: 3 }, null,
      'Some active assets would be rejected by the normal importer. Review the blocked rows before downloading.'],
    ['focused items left', { focusedItems: 1, hiddenItems: 2 }, null, 'Review the focused items above before relying on the clean template.'],
    ['only hidden items left', { hiddenItems: 2 }, null, 'Only optional/comprehensive review items remain hidden. They do not block the clean template.'],
    ['all clear', {}, importSafety([{ ready: true, unclassified: false }], []),
      'Focused Review is clear. You can download the clean template, but Comprehensive Review remains available for optional checks.'],
  ];
  it.each(cases)('%s', (_name, summary, safety, sentence) => {
    expect(readinessSentence({ ...base, ...summary }, safety)).toBe(sentence);
  });
});
