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
    const result = saveEditedRow(row, { ...editorValues(row), cost: '15 000 rand', usefulLife: '2.5', purchaseDate: '31/31/2020' });
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.errors.map((e) => e.field).sort()).toEqual(['cost', 'purchaseDate', 'usefulLife']);
  });

  it.each([
    // [typed cost, typed purchase date, stored cost, stored date]
    ['485 000,00', '15/04/2026', 485000, '2026-04-15'],
    ['R 12 850,00', '15-04-2026', 12850, '2026-04-15'],
    ['12,850.00', '15 Apr 2026', 12850, '2026-04-15'],
    ['1\u00a0234\u00a0567', '2026-04-15', 1234567, '2026-04-15'],
    ['1234.50', '1 April 2026', 1234.5, '2026-04-01'],
  ])('reads a cost typed as %j and a purchase date typed as %j', (cost, purchaseDate, storedCost, storedDate) => {
    const row = stage('A1,Laptop,Computer,2020-04-03,15000,3,0,,');
    const fixed = saved(row, (v) => ({ ...v, cost, purchaseDate }));
    expect(fixed.parsed).toMatchObject({ cost: storedCost, purchaseDate: storedDate });
  });

  it('refuses a month-first date and two decimal marks, naming the forms it takes', () => {
    const row = stage('A1,Laptop,Computer,2020-04-03,15000,3,0,,');
    const result = saveEditedRow(row, { ...editorValues(row), cost: '12,850,00.00', purchaseDate: '04/15/2026' });
    expect(result).toEqual({
      ok: false,
      errors: [
        { field: 'purchaseDate', message: 'Type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first).' },
        { field: 'cost', message: 'Type an amount such as 12 850,00, 12,850.00 or R 1 234 567.' },
      ],
    });
  });

  it('reads every plain decimal and every stored figure exactly as before', () => {
    // Seeded, so a failure names its case again on the next run.
    let seed = 47;
    const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
    const row = stage('A1,Laptop,Computer,2020-04-03,15000,3,0,,');
    for (let i = 0; i < 500; i++) {
      const whole = String(Math.floor(random() * 10 ** (1 + Math.floor(random() * 9))));
      const cents = random() < 0.5 ? '' : `.${String(Math.floor(random() * 100)).padStart(2, '0')}`;
      const plain = `${random() < 0.2 ? '-' : ''}${whole}${cents}`;
      const day = `${2000 + Math.floor(random() * 40)}-${String(1 + Math.floor(random() * 12)).padStart(2, '0')}-${String(1 + Math.floor(random() * 28)).padStart(2, '0')}`;
      const result = saveEditedRow(row, { ...editorValues(row), cost: plain, residualValue: String(Number(plain) / 7), purchaseDate: day });
      expect(result.ok, plain).toBe(true);
      // "-0" is stored as 0.
      if (result.ok) expect(result.row.parsed, plain).toMatchObject({ cost: Number(plain) + 0, residualValue: Number(plain) / 7 + 0, purchaseDate: day });
    }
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
