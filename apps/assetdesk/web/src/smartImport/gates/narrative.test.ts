import { describe, expect, it } from 'vitest';
import { assetRow, deepFreeze, type RowSpec } from '../disposalTestRows.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { StagedRow } from '../stagedRow.ts';
import { item } from './gateTestData.ts';
import { columnLetters, narrative, type NarrativeContext, type NarrativeItem } from './narrative.ts';

const HEADERS = ['Code', 'Description', 'Cost', 'Dep Rate %', 'Acc Dep', 'Book Value', 'Insurer'];

function mapping(sheetName: string): SheetMapping {
  return {
    sheetName, headerRow: 1, headerValues: HEADERS,
    columns: { assetId: 0, description: 1, cost: 2, depreciationRate: 3, accumulatedDepreciation: 4, carryingAmount: 5 },
    confidence: 'high', warnings: [], costAmbiguity: null, depreciationTermUnit: 'annual_rate',
    periodColumnMeta: { hasMultiYearPeriodHeaders: false, selectedPeriodYear: null, latestPeriodYear: null },
  };
}

function row(spec: Partial<RowSpec> & { row: number }, raw: Record<string, unknown>, extra: Partial<StagedRow> = {}): StagedRow {
  const staged = assetRow({ description: 'Laptop', cost: 10_000, accDepreciationAtTakeOn: 4_000, carryingAmount: 5_000, ...spec });
  return { ...staged, rawRow: { Code: '', Description: '', Cost: '', 'Dep Rate %': '', 'Acc Dep': '', 'Book Value': '', Insurer: '', ...raw }, ...extra };
}

const first = row({ row: 4, referenceCode: 'CMP-01', description: '2019-03-01' },
  { Code: 'CMP-01', Description: '2019-03-01', Cost: 10000, 'Dep Rate %': '', 'Acc Dep': 4000, 'Book Value': 5000 });
const second = row({ row: 5, referenceCode: 'CMP-02', description: 'Laptop' },
  { Code: 'CMP-02', Description: 'Laptop', Cost: 8000, 'Dep Rate %': '20%', Insurer: 'Santam' });
const other = row({ sheet: 'Vehicles', row: 3, referenceCode: 'MV-9', description: 'Bakkie' },
  { Code: 'MV-9', Description: 'Bakkie', Cost: 250000, 'Dep Rate %': 25 }, { depreciationCompletionEvidence: {
    outcome: 'automatic', mode: 'explicit_zero_rate', sourceSheet: 'Vehicles', sourceRow: 3, sourceHeader: 'Dep Rate %', sourceValue: '0' } });

function context(spec: Partial<NarrativeContext> = {}): NarrativeContext {
  return deepFreeze({
    rows: new Map([first, second, other].map((staged) => [staged.id, staged])),
    sheetMappings: [mapping('FAR'), mapping('Vehicles')],
    unwrittenRowIds: new Set<string>(), band: 'check' as const, ignorable: false, ...spec,
  });
}

const termsItem = (rowIds: string[]): NarrativeItem => ({
  ...item('depreciation_terms', rowIds), currentMapping: { field: 'depreciationRate', columnIndex: 3, label: 'Dep Rate %' },
  suggestedFixes: [
    { label: 'Leave useful life blank', description: 'Keep Useful Life empty for this sheet and clear this depreciation treatment item.', action: 'set_depreciation_treatment', depreciationTreatment: 'leave_blank', columnIndex: 3 },
    { label: 'Convert dep rate to useful life', description: 'Convert the detected depreciation rate column to useful life years using straight-line logic.', action: 'set_depreciation_treatment', depreciationTreatment: 'convert_rate_to_life', columnIndex: 3 },
  ],
});

describe('narrative source statement', () => {
  it.each([
    ['letters of a column', () => [columnLetters(0), columnLetters(25), columnLetters(26), columnLetters(701)].join(' '), 'A Z AA ZZ'],
    ['the mapped column with the first value', () => narrative(termsItem([first.id, second.id]), context()).source,
      'Source: Dep Rate % 20% (column D).'],
    ['a blank column', () => narrative(termsItem([first.id]), context()).source, 'Source: Dep Rate % is blank (column D).'],
    ['rows on several sheets', () => narrative(termsItem([second.id, other.id]), context()).source,
      'Source: FAR: Dep Rate % 20% (column D); Vehicles: Dep Rate % 25 (column D).'],
    ['the item type\'s fields', () => narrative({ ...item('description_quality', [first.id]), suggestedFixes: [] }, context()).source,
      'Source: Description 2019-03-01 (column B).'],
    ['the unmapped columns of ignored columns', () => narrative({ ...item('ignored_columns', [first.id, second.id]), suggestedFixes: [] }, context()).source,
      'Source: Insurer Santam (column G).'],
  ])('%s', (_name, read, expected) => {
    expect(read()).toBe(expected);
  });
});

describe('narrative if unchanged', () => {
  it.each<[string, NarrativeItem, Partial<NarrativeContext>, string, number]>([
    ['terms with a conversion', termsItem([first.id, second.id, other.id]), {},
      'If unchanged: useful life stays blank — 2 rows BLOCKED for missing life. 1 row is covered by completion evidence.', 2],
    ['an open duplicate group', { ...item('duplicate_asset', [first.id, second.id]), suggestedFixes: [] }, { unwrittenRowIds: new Set([first.id, second.id]) },
      'If unchanged: 2 rows stay out of the template until this duplicate group is acknowledged.', 2],
    ['a check item with a row in Must fix', { ...item('financial_integrity', [first.id, second.id]), suggestedFixes: [] }, { unwrittenRowIds: new Set([second.id]) },
      'If unchanged: this warning does not block import, but 1 affected row is separately listed in Must fix and will NOT be imported until the red reason is resolved.', 1],
    ['a check item with rows in Must fix', { ...item('financial_integrity', [first.id, second.id]), suggestedFixes: [] }, { unwrittenRowIds: new Set([first.id, second.id]) },
      'If unchanged: this warning does not block import, but 2 affected rows are separately listed in Must fix and will NOT be imported until the red reason is resolved.', 2],
    ['a must-fix item', { ...item('depreciation_completion', [first.id]), suggestedFixes: [] }, { band: 'must_fix', unwrittenRowIds: new Set([first.id]) },
      'If unchanged: 1 row will NOT be imported.', 1],
    ['a check item written as it stands', { ...item('financial_reconciliation', [first.id]), suggestedFixes: [] }, {},
      'If unchanged: these rows will import with the source values shown; the warning remains recorded.', 0],
  ])('%s', (_name, it, spec, sentence, blocked) => {
    const told = narrative(deepFreeze(it), context(spec));
    expect(told.unchanged).toBe(sentence);
    expect(told.blockedRowCount).toBe(blocked);
  });
});

describe('narrative actions', () => {
  it('says what each fix does to the affected rows', () => {
    const quality: NarrativeItem = { ...item('description_quality', [first.id]), suggestedFixes: [
      { label: 'Use asset reference/code as the description', description: '', action: 'use_reference_as_description' },
      { label: 'Exclude these rows from active import', description: 'Remove these rows from the clean class sheets.', action: 'exclude_rows' },
    ] };
    expect(narrative(deepFreeze(quality), context({ ignorable: true })).actions).toEqual([
      '“Use asset reference/code as the description”: source row 4: description changes from “2019-03-01” to “CMP-01”',
      '“Exclude these rows from active import”: Remove these rows from the clean class sheets.',
      '“Ignore all”: records an acknowledgement only; source values and red-band rows stay unchanged.',
    ]);
    expect(narrative(termsItem([second.id]), context()).actions[1])
      .toBe('“Convert dep rate to useful life”: useful life = 5 years (100 ÷ 20).');
  });

  it('gives the financial basis note of each row', () => {
    const reconciliation: NarrativeItem = { ...item('financial_reconciliation', [first.id]), suggestedFixes: [
      { label: 'Use cost and accumulated depreciation', description: '', action: 'apply_financial_basis', financialBasis: 'cost_and_acc_dep' },
    ] };
    const [line] = narrative(deepFreeze(reconciliation), context()).actions;
    expect(line).toMatch(/^“Use cost and accumulated depreciation”: source row 4: Selected basis: cost \(.+\) and accumulated depreciation \(.+\); derived carrying value .+ \(source carrying was .+\)\.$/);
  });
});
