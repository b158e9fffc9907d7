import { describe, expect, it } from 'vitest';
import { assetRow, deepFreeze, type RowSpec } from '../disposalTestRows.ts';
import type { StagedRow } from '../stagedRow.ts';
import { type BandEntry, bands, BLANK_METADATA_SHEETS } from './bands.ts';
import { item } from './gateTestData.ts';

const row = (spec: Partial<RowSpec> & { row: number }, extra: Partial<StagedRow> = {}): StagedRow =>
  ({ ...assetRow({ description: `Asset ${spec.row}`, cost: 1_000, ...spec }), ...extra });
const structural = (sheet: string, n: number, rowType: StagedRow['rowType']) =>
  row({ sheet, row: n, rowType, status: 'excluded', assetClass: null });

function entry(staged: StagedRow, bucket: BandEntry['bucket'], reasonCode: string, reason: string,
  gate: [string, string, string[]] = ['eligible', 'Will be written to its confirmed asset-class sheet.', []]): BandEntry {
  return {
    rowId: staged.id, sourceSheet: staged.sourceSheet, sourceRow: staged.sourceRow, description: staged.values.description ?? '',
    eligibilityGate: gate[0], eligibilityReason: gate[1], issueGroupIds: gate[2], bucket, reasonCode, reason,
  };
}

const REVIEW: [string, string, string[]] = ['review_required', 'Review this row before it can be written to the clean template.', []];
const NEEDS_REVIEW = 'In the Needs Review table — not exported until resolved.';

describe('must-fix rows', () => {
  const written = row({ row: 2 });
  const later = row({ row: 3, purchaseDate: '2026-04-01' });
  const unreviewedA = row({ row: 4 });
  const unreviewedB = row({ row: 5 });
  const duplicate = row({ row: 6 });
  const labelled = row({ row: 7, assetClass: null, status: 'unclassified' }, { sourceClassLabel: 'Kantoortoerusting' });
  const heading = structural('FAR', 8, 'class_heading');
  const notesBlank = structural('Notes', 1, 'blank');
  const notesMeta = structural('Notes', 2, 'metadata');
  const coverMeta = structural('Cover', 1, 'metadata');
  const rows = [written, later, unreviewedA, unreviewedB, duplicate, labelled, heading, notesBlank, notesMeta, coverMeta];
  const duplicateItem = item('duplicate_asset', [duplicate.id, written.id], { id: 'duplicate-exact_duplicate-FAR_2' });
  const nonAsset = (staged: StagedRow, type: string) => entry(staged, 'excluded_non_asset', 'non_asset_row', `Non-asset row (${type}).`);
  const entries = [
    entry(written, 'written', 'written_to_class_sheet', 'Written to the Machinery sheet.'),
    entry(later, 'excluded_named', 'post_take_on_purchase', 'Purchased 2026-04-01, after the take-on date 2026-02-28. The import is a snapshot at the take-on date; capture this asset as an addition in the register.'),
    entry(unreviewedA, 'excluded_named', 'needs_review', NEEDS_REVIEW, REVIEW),
    entry(unreviewedB, 'excluded_named', 'needs_review', NEEDS_REVIEW, REVIEW),
    entry(duplicate, 'excluded_named', 'needs_review', NEEDS_REVIEW, ['blocking_issue',
      'Acknowledge this duplicate group before these rows can be imported as separate assets.', [duplicateItem.id]]),
    entry(labelled, 'excluded_named', 'needs_review', NEEDS_REVIEW, ['row_status', 'Choose and confirm an asset class before this row can be imported.', []]),
    nonAsset(heading, 'class heading'), nonAsset(notesBlank, 'blank'), nonAsset(notesMeta, 'metadata'), nonAsset(coverMeta, 'metadata'),
  ];
  const result = bands(deepFreeze({ rows, issueGroups: [duplicateItem], reconciliationEntries: entries }));

  it('lists a single held row on its own with the entry reason', () => {
    expect(result.individualRows).toEqual([{ rowId: later.id, sourceSheet: 'FAR', sourceRow: 3, description: 'Asset 3',
      reasonCode: 'post_take_on_purchase', reason: entries[1].reason, issueGroupIds: [] }]);
  });

  it('groups rows sharing a sheet and reason, giving the gate that held them', () => {
    expect(result.reasonGroups).toHaveLength(1);
    expect(result.reasonGroups[0]).toMatchObject({ key: `FAR|review_required|${REVIEW[1]}`, reasonCode: 'review_required' });
    expect(result.reasonGroups[0].rows.map((line) => line.rowId)).toEqual([unreviewedA.id, unreviewedB.id]);
  });

  it('leaves out rows held only by a duplicate group and counts pending source labels apart', () => {
    const listed = [...result.individualRows, ...result.reasonGroups.flatMap((group) => group.rows),
      ...result.structuralGroups.flatMap((group) => group.rows)].map((line) => line.rowId);
    expect(listed).not.toContain(duplicate.id);
    expect(listed).not.toContain(labelled.id);
    expect(result.pendingSourceLabelRowCount).toBe(1);
    expect(result.mustFixRowIds).toEqual([later.id, unreviewedA.id, unreviewedB.id, labelled.id, heading.id, notesBlank.id,
      notesMeta.id, coverMeta.id]);
  });

  it('folds sheets holding only blank and metadata rows into one line', () => {
    expect(result.structuralGroups.map((group) => [group.sourceSheet, group.rows.map((line) => line.rowId)])).toEqual([
      ['FAR', [heading.id]],
      [BLANK_METADATA_SHEETS, [notesBlank.id, notesMeta.id, coverMeta.id]],
    ]);
  });

  it('keeps a single blank sheet under its own name', () => {
    const single = bands({ rows: [written, notesBlank, notesMeta], issueGroups: [],
      reconciliationEntries: [entries[0], entries[7], entries[8]] });
    expect(single.structuralGroups.map((group) => group.sourceSheet)).toEqual(['Notes']);
  });
});

describe('must fix and check items', () => {
  const rows = [1, 2, 3, 4].map((n) => row({ row: n + 1 }));
  const labelled = row({ row: 9, assetClass: null, status: 'unclassified' }, { sourceClassLabel: 'Voertuie' });
  const [a, b, c, d] = rows.map((staged) => staged.id);
  const entries = [
    entry(rows[0], 'written', 'written_to_class_sheet', 'Written to the Machinery sheet.'),
    entry(rows[1], 'written', 'written_to_class_sheet', 'Written to the Machinery sheet.'),
    entry(rows[2], 'excluded_named', 'needs_review', NEEDS_REVIEW, REVIEW),
    entry(rows[3], 'excluded_named', 'needs_review', NEEDS_REVIEW, REVIEW),
    entry(labelled, 'excluded_named', 'needs_review', NEEDS_REVIEW, ['row_status', 'x', []]),
  ];
  const cases: [string, ReturnType<typeof item>, 'must' | 'check', string[]][] = [
    ['an acknowledged duplicate group', item('duplicate_asset', [a, c], { acknowledged: true }), 'check', [a, c]],
    ['an open duplicate group', item('duplicate_asset', [c, d]), 'check', [c, d]],
    ['a description-quality item', item('description_quality', [c]), 'check', [c]],
    ['a financial item', item('financial_integrity', [c, d]), 'check', [c, d]],
    ['an informational item', item('ignored_columns', [c]), 'check', [c]],
    ['an acknowledged advisory item', item('depreciation_terms', [c], { acknowledged: true }), 'check', [c]],
    ['an acknowledged blocking-type item with held rows', item('zero_value_rows', [a, c], { acknowledged: true }), 'must', [c]],
    ['an open item with one held row', item('depreciation_completion', [a, b, d]), 'must', [d]],
    ['an open item whose rows are all written', item('depreciation_completion', [a, b], { id: 'completion-written' }), 'check', [a, b]],
  ];
  const result = bands(deepFreeze({ rows: [...rows, labelled], issueGroups: cases.map(([, it]) => it), reconciliationEntries: entries }));

  it.each(cases)('%s', (_name, it, band, rowIds) => {
    const list = band === 'must' ? result.mustFixItems : result.checkItems;
    const found = list.find((candidate) => candidate.id === it.id);
    expect(found?.affectedRowIds).toEqual(rowIds);
  });

  it('tells each item what happens if it is left as it stands', () => {
    const open = cases[7][1];
    const financial = cases[3][1];
    const told = bands({ rows: [...rows, labelled], issueGroups: [open, financial], reconciliationEntries: entries,
      isIgnorable: (it) => it.issueType === 'financial_integrity' });
    expect(told.narratives[open.id]).toMatchObject({ unchanged: 'If unchanged: 1 row will NOT be imported.', blockedRowCount: 1, actions: [] });
    expect(told.narratives[financial.id].unchanged).toBe('If unchanged: this warning does not block import, but 2 affected rows '
      + 'are separately listed in Must fix and will NOT be imported until the red reason is resolved.');
    expect(told.narratives[financial.id].actions)
      .toEqual(['“Ignore all”: records an acknowledgement only; source values and red-band rows stay unchanged.']);
  });

  it('leaves class decisions to the class sections on screen', () => {
    const sheetItem = item('sheet_class_decision', [c], { id: 'FAR-sheet-class-decision' });
    const labelItem = item('unclassified_rows', [labelled.id], { id: 'unclassified-label' });
    const plainItem = item('unclassified_rows', [c, labelled.id], { id: 'unclassified-mixed' });
    const screen = bands({ rows: [...rows, labelled], issueGroups: [sheetItem, labelItem, plainItem], reconciliationEntries: entries });
    expect(screen.mustFixItems.map((it) => it.id)).toEqual(['FAR-sheet-class-decision', 'unclassified-label', 'unclassified-mixed']);
    expect(screen.shownMustFixItems.map((it) => it.id)).toEqual(['unclassified-mixed']);
    expect(screen.shownCheckItems).toEqual([]);
  });
});
