import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { readImportCsv } from './readImportFile.ts';
import { chooseEditorClass, chooseEditorTreatment, declareNoAllowance, editorValues, saveEditedRow } from './rowEditorForm.ts';
import type { StagedRow } from './stagedRow.ts';
import { revalidateRow } from './validateImportRow.ts';

const CONTEXT = { fyEndMonth: 2, currentReportingYear: 2026 };
const HEAD = 'Code,Name,Category,Purchase Date,Cost,Useful Life,Residual,Tax Treatment,Acc Tax Allowance at Take-on';
const stage = (line: string, assets: Asset[] = []) => readImportCsv(`${HEAD}\n${line}`, assets, CONTEXT, 'legacy').rows[0]!;
const saved = (row: StagedRow, change: (v: ReturnType<typeof editorValues>) => ReturnType<typeof editorValues>) => {
  const result = saveEditedRow(row, change(editorValues(row)));
  if (!result.ok) throw new Error(JSON.stringify(result.errors));
  return revalidateRow(result.row, CONTEXT, 'legacy');
};

describe('the staged-row editor', () => {
  it('fixes an ambiguous purchase date: the row revalidates clean and is marked as edited', () => {
    const row = stage('A1,Laptop,Computer,03/04/2020,15000,3,0,,');
    expect(row.status).toBe('error');
    const fixed = saved(row, (v) => ({ ...v, purchaseDate: '2020-04-03' }));
    expect(fixed.errors).toEqual([]);
    expect(fixed.status).toBe('valid');
    expect(fixed).toMatchObject({ userEdited: true, parsed: { purchaseDate: '2020-04-03' } });
  });

  it('fixes a tax update whose allowance the file gave as negative', () => {
    const asset = { code: 'A1', name: 'Laptop', assetClass: 'Computer', cost: 15000, purchaseDate: '2020-04-03', changeHistory: [] } as unknown as Asset;
    const row = stage('A1,,,,,,,Section 11(e),-500', [asset]);
    expect(row.status).toBe('error');
    const fixed = saved(row, (v) => ({ ...chooseEditorTreatment(v, 'Section 11(e) wear-and-tear', 'Computer'), takeOnAccTaxAllowances: '500' }));
    expect(fixed.status).toBe('tax_update');
    expect(fixed.parsed).toMatchObject({ taxTreatment: 'Section 11(e) wear-and-tear', takeOnAccTaxAllowances: 500 });
  });

  it('refuses texts that do not read as numbers or dates, and keeps the row as it was', () => {
    const row = stage('A1,Laptop,Computer,2020-04-03,15000,3,0,,');
    const result = saveEditedRow(row, { ...editorValues(row), cost: 'R 15 000', usefulLife: '2.5', purchaseDate: '31/31/2020' });
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.errors.map((e) => e.field).sort()).toEqual(['cost', 'purchaseDate', 'usefulLife']);
  });

  it.each([
    ['Computer', 'Section 11(e) wear-and-tear', '3'],
    ['Other PPE', '', ''],
    ['Farming equipment', '', ''],
  ])('choosing %s sets the treatment to %j and the period to %j', (assetClass, treatment, period) => {
    const row = stage('A1,Thing,Machinery,2020-04-03,15000,3,0,,');
    const v = chooseEditorClass({ ...editorValues(row), leaseTermYears: '5', s12cNewOrUnused: 'new' }, assetClass, true);
    expect(v).toMatchObject({ assetClass, taxTreatment: treatment, taxPeriod: period, leaseTermYears: '', s12cNewOrUnused: '' });
  });

  it('declaring no allowance clears the treatment, period, unconfirmed tick, Section 12C answer and allowances', () => {
    const row = stage('A1,Laptop,Computer,2020-04-03,15000,3,0,Section 11(e),500');
    const v = declareNoAllowance({ ...editorValues(row), taxUnconfirmed: true, taxPeriod: '3' }, true);
    expect(v).toMatchObject({ noAllowanceDeclared: true, taxTreatment: '', taxPeriod: '', taxUnconfirmed: false, s12cNewOrUnused: '', takeOnAccTaxAllowances: '' });
    const fixed = saved(row, () => v);
    expect(fixed.parsed.noAllowanceDeclared).toBe(true);
    expect(fixed.parsed.taxTreatment).toBeUndefined();
  });
});
