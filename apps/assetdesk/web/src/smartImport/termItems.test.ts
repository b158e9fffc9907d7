// Depreciation-term items: how a sheet's term column reads, the blank useful-life
// variant, land with terms, lives outside their range, and blank lives on written-off assets.
import { describe, expect, it } from 'vitest';
import { issueHelp } from './issueTypes.ts';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import { blankLifeItem, completionItem, depreciationTermsItem, landTermsItem, lifeThresholdItems } from './termItems.ts';

const termRow = (sheet: string, n: number, header: string, cell: unknown) =>
  assetRow(sheet, n, { rawRow: { Description: `Asset ${n}`, Cost: 1000, [header]: cell } });

describe('depreciation terms of a sheet', () => {
  it.each([
    ['a rate column', 'Dep rate %', 'depreciationRate', 'annual_rate', 'high', 'FAR - Depreciation rate found',
      ['Leave useful life blank', 'Convert dep rate to useful life', 'Review column']],
    ['a months column', 'Life (months)', 'usefulLifeYears', 'months', 'medium', 'FAR - Useful life months found', ['Review column']],
    ['a years column with some values', 'Life (years)', 'usefulLifeYears', 'years', 'medium', 'FAR - Useful life years found', ['Review column']],
    ['a column of unknown unit', 'Life', 'usefulLifeYears', null, 'medium', 'FAR - Depreciation terms need review', ['Review column']],
  ] as const)('%s', (_, header, field, unit, severity, title, fixes) => {
    const mapping = deepFreeze(sheetMapping('FAR', ['Description', 'Cost', header], { description: 0, cost: 1, [field]: 2 }, { depreciationTermUnit: unit }));
    const item = depreciationTermsItem('FAR', mapping, deepFreeze([termRow('FAR', 2, header, 'n/a'), termRow('FAR', 3, header, '')]))!;
    expect(item).toMatchObject({ id: 'FAR-depreciation-terms', severity, title, issueLevel: 'advisory', affectedRowCount: 2 });
    expect(item.currentMapping).toMatchObject({ columnIndex: 2, label: 'Column 3' });
    expect(item.suggestedFixes.map((fix) => fix.label)).toEqual(fixes);
  });

  it('converting and leaving blank act on the rate column of the sheet', () => {
    const mapping = deepFreeze(sheetMapping('FAR', ['Description', 'Rate', 'Cost'], { description: 0, depreciationRate: 1, cost: 2 }, { depreciationTermUnit: 'annual_rate' }));
    const item = depreciationTermsItem('FAR', mapping, deepFreeze([termRow('FAR', 2, 'Rate', 'x')]))!;
    expect(item.description).toBe('Tolvar found a depreciation rate column. The clean import template uses useful life. Choose how Tolvar should handle this sheet.');
    expect(item.suggestedFixes.slice(0, 2).map((fix) => [fix.action, fix.depreciationTreatment, fix.sheetName, fix.columnIndex, fix.columnLabel])).toEqual([
      ['set_depreciation_treatment', 'leave_blank', 'FAR', 1, 'Rate'],
      ['set_depreciation_treatment', 'convert_rate_to_life', 'FAR', 1, 'Rate'],
    ]);
  });

  it('a useful-life column blank on every row needing a life says so, with its own help', () => {
    const mapping = deepFreeze(sheetMapping('FAR', ['Description', 'Cost', 'Useful life'], { description: 0, cost: 1, usefulLifeYears: 2 }, { depreciationTermUnit: 'years' }));
    const item = depreciationTermsItem('FAR', mapping, deepFreeze([termRow('FAR', 2, 'Useful life', ''), termRow('FAR', 3, 'Useful life', null)]))!;
    expect(item.title).toBe('FAR - Useful life column is blank');
    expect(item.description).toBe('A useful-life column was found but every included row is blank. Capture lives here or leave them blank and set lives in Tolvar after import.');
    expect(item.suggestedFixes.map((fix) => [fix.label, fix.description])).toEqual([['Review column', 'Show rows where useful life may need later completion.']]);
    expect(issueHelp(item)).toEqual({
      title: 'Useful life column is blank',
      about: 'The useful-life column is present, but its included rows are blank. Tolvar will not claim that a depreciation rate was found or invent a useful life.',
      whatToDo: 'Review the blank useful-life values and decide whether to complete them in the source register or set them in Tolvar after import.',
      ifUnchanged: 'If left unresolved, useful life remains blank for the affected rows.',
    });
  });

  it('is not raised without a term column or without rows needing a life', () => {
    const noTerms = deepFreeze(sheetMapping('FAR', ['Description', 'Cost'], { description: 0, cost: 1 }));
    expect(depreciationTermsItem('FAR', noTerms, [assetRow('FAR', 2)])).toBeNull();
    const rate = deepFreeze(sheetMapping('FAR', ['Description', 'Rate'], { description: 0, depreciationRate: 1 }));
    expect(depreciationTermsItem('FAR', rate, [])).toBeNull();
  });
});

describe('land with depreciation terms', () => {
  const mapping = sheetMapping('Land', ['Description', 'Cost', 'Rate'], { description: 0, cost: 1, depreciationRate: 2 });
  const land = (n: number, rate: unknown, life?: number) => assetRow('Land', n, {
    detectedClass: 'Land', rawRow: { Description: 'Erf 12', Cost: 100, Rate: rate },
    values: { description: 'Erf 12', cost: 100, ...(life === undefined ? {} : { usefulLife: life }) },
  });

  it('collects land rows with a positive rate cell or life, never depreciated classes without one', () => {
    const rows = deepFreeze([land(2, '2%'), land(3, ''), land(4, 0), land(5, '', 10), assetRow('Land', 6, { rawRow: { Rate: 20 } })]);
    const item = landTermsItem(rows, deepFreeze(new Map([['Land', mapping]])))!;
    expect(item).toMatchObject({
      id: 'land-has-depreciation-terms', severity: 'high', issueLevel: 'advisory', title: 'Land has depreciation terms', affectedRowIds: ['Land_2', 'Land_5'],
    });
  });
});

describe('useful life thresholds', () => {
  const life = (n: number, className: string | null, usefulLife: number) =>
    assetRow('FAR', n, { detectedClass: className, suggestedClass: className, values: { description: `Asset ${n}`, cost: 1000, usefulLife } });

  it('groups by class and band: unusable lives block, long lives advise', () => {
    const rows = deepFreeze([
      life(2, 'Computer', 8), life(3, 'Computer', 4), life(4, 'Computer', 0), life(5, 'Buildings', 80), life(6, null, 30), life(7, 'Computer', 9),
    ]);
    const items = lifeThresholdItems(rows);
    expect(items.map((item) => [item.id, item.severity, item.issueLevel, item.affectedRowIds])).toEqual([
      ['useful-life-threshold-computer-advisory', 'medium', 'advisory', ['FAR_2', 'FAR_7']],
      ['useful-life-threshold-computer-blocking', 'high', 'blocking', ['FAR_4']],
      ['useful-life-threshold-buildings-advisory', 'medium', 'advisory', ['FAR_5']],
      ['useful-life-threshold-unclassified-advisory', 'medium', 'advisory', ['FAR_6']],
    ]);
    expect(items[0].title).toBe('Computer: useful life is outside the usual range');
    expect(items[0].suggestedFixes.map((fix) => fix.action)).toEqual(['keep_useful_lives', 'review_rows', 'exclude_rows']);
    expect(items[1].title).toBe('Computer: useful life is missing or unusable — depreciation cannot be calculated');
    expect(items[1].suggestedFixes.map((fix) => fix.action)).toEqual(['review_rows', 'exclude_rows']);
  });
});

describe('items over given rows', () => {
  it('completion at take-on and blank lives on written-off assets', () => {
    expect(completionItem([])).toBeNull();
    expect(completionItem(['FAR_2'])).toMatchObject({
      id: 'depreciation-completion-review', severity: 'medium', issueLevel: 'advisory',
      suggestedFixes: [{ action: 'mark_depreciation_complete', resultHint: 'Accepted — marked depreciation complete at take-on.' }],
    });
    expect(blankLifeItem(['A_2'])?.title).toBe('1 fully depreciated asset have no useful life');
    expect(blankLifeItem(['A_2', 'A_3'])).toMatchObject({
      id: 'fully-depreciated-blank-life', severity: 'info', issueLevel: 'informational', title: '2 fully depreciated assets have no useful life',
    });
  });
});
