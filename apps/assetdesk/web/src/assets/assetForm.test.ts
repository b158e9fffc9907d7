import { describe, expect, it } from 'vitest';
import { addFormErrors, amountOf, errorsStillShown, chooseClass, editPlan, emptyForm, formFromAsset, newAssetValues, S11E } from './assetForm.ts';
import { qrLabelText } from '../lib/qrLabel.ts';
import { shortTaxTerms, statusBadges } from './assetList.ts';
import { fieldLabel, valueText } from './AuditTrail.tsx';
import type { Asset } from '../model/asset.ts';

const WINDOW = { today: '2026-06-15', fyStart: '2026-03-01', fyEnd: '2027-02-28' };

describe('amount fields', () => {
  it.each<[string, number | undefined]>([
    ['485 000,00', 485000],
    ['R 1 234.50', 1234.5],
    ['1,234.50', 1234.5],
    ['-R12', -12],
    ['12,34.5', undefined],
    ['abc', undefined],
    ['', undefined],
  ])('%j holds %s', (typed, amount) => {
    expect(amountOf(typed)).toBe(amount);
  });
});

describe('add form', () => {
  it('preselects a class treatment with its default period and keeps it valid', () => {
    const form = chooseClass({ ...emptyForm('2026-06-15'), name: 'Laptop', cost: 'R 15,000.00', usefulLife: '3' }, 'Computer', false);
    expect([form.taxTreatment, form.taxPeriod]).toEqual([S11E, '3']);
    expect(addFormErrors(form, WINDOW, false)).toEqual({});
    expect(newAssetValues(form, false)).toMatchObject({ name: 'Laptop', assetClass: 'Computer', cost: 15000, usefulLife: 3, residualValue: 0, taxPeriod: 3, origin: 'manual' });
  });

  it('reports each missing field under its own name', () => {
    const errors = addFormErrors({ ...emptyForm('2026-06-15'), purchaseDate: '2026-02-01', isLeased: true }, WINDOW, false);
    expect(errors).toEqual({
      name: 'Asset name is required.',
      assetClass: 'Asset category is required.',
      purchaseDate: 'Purchase date cannot be before the start of the current financial year.',
      cost: 'Purchase cost must be a positive number.',
      leaseContractNumber: 'Lease contract number is required for leased assets.',
    });
  });

  it('keeps a shown error only while its field is still wrong, and flags no new field before Save', () => {
    const saved = { ...emptyForm('2026-06-15'), purchaseDate: '2026-02-01', isLeased: true };
    const shown = addFormErrors(saved, WINDOW, false);
    const cases: [string, Partial<typeof saved>, (keyof typeof shown)[]][] = [
      ['nothing corrected', {}, ['name', 'assetClass', 'purchaseDate', 'cost', 'leaseContractNumber']],
      ['the cost corrected', { cost: '12 850,00' }, ['name', 'assetClass', 'purchaseDate', 'leaseContractNumber']],
      ['the cost still not positive', { cost: '0,00' }, ['name', 'assetClass', 'purchaseDate', 'cost', 'leaseContractNumber']],
      ['name and date corrected', { name: 'Tractor', purchaseDate: '2026-04-15' }, ['assetClass', 'cost', 'leaseContractNumber']],
      ['every field corrected', { name: 'Tractor', assetClass: 'Computer', purchaseDate: '2026-04-15', cost: '12 850,00', leaseContractNumber: 'L-7' }, []],
    ];
    for (const [what, patch, left] of cases) {
      const still = errorsStillShown(shown, addFormErrors({ ...saved, ...patch }, WINDOW, false));
      expect(Object.keys(still).sort(), what).toEqual([...left].sort());
      for (const key of left) expect(still[key], what).toBe(shown[key]);
    }
    // A category chosen now asks for a useful life, but that shows only at the next Save.
    const withClass = addFormErrors({ ...saved, assetClass: 'Computer' }, WINDOW, false);
    expect(withClass.usefulLife).toBeDefined();
    expect(errorsStillShown(shown, withClass).usefulLife).toBeUndefined();
  });

  it('marks Other PPE without treatment unconfirmed, and clears that on leaving it', () => {
    const other = chooseClass(emptyForm(), 'Other PPE', false);
    expect([other.taxTreatment, other.taxUnconfirmed]).toEqual(['', true]);
    expect(chooseClass(other, 'Computer', false).taxUnconfirmed).toBe(false);
  });
});

const stored: Asset = {
  code: 'COMP0001',
  name: 'Laptop',
  assetClass: 'Computer',
  purchaseDate: '2026-04-01',
  cost: 15000,
  residualValue: 0,
  usefulLife: 3,
  taxTreatment: S11E,
  taxPeriod: 3,
};

describe('edit form', () => {
  it('turns a new useful life into a change in estimate with no other field', () => {
    const plan = editPlan(stored, { ...formFromAsset(stored), usefulLife: '4' }, false);
    expect(plan).toEqual({ changes: {}, estimate: { newUsefulLifeRemaining: 4, newResidualValue: null } });
  });

  it('sends only changed fields; a blank location is removed', () => {
    const plan = editPlan({ ...stored, location: 'Floor 1' }, { ...formFromAsset({ ...stored, location: 'Floor 1' }), location: '  ', name: 'Laptop 2' }, false);
    expect(plan.changes).toEqual({ name: 'Laptop 2', location: undefined });
    expect(plan.estimate).toBeNull();
  });
});

describe('list texts', () => {
  it('writes the QR label text and the badges', () => {
    expect(qrLabelText(stored, new Date(2026, 5, 15))).toBe(
      'Assetdesk\n\nAsset Code: COMP0001\nAsset Name: Laptop\nPurchase Date: 01/04/2026\nStill Active: Yes\nStatus: Active',
    );
    expect(qrLabelText({ ...stored, disposed: true }).split('\n').slice(-2)).toEqual(['Still Active: No', 'Status: Disposed']);
    expect(statusBadges({ ...stored, taxTreatment: undefined }, '2026-06-15')).toEqual(['Active', 'Needs tax info']);
    expect(shortTaxTerms(S11E)).toBe('S11(e)');
    expect(shortTaxTerms(undefined)).toBe('—');
  });

  it('labels audit entries and their values', () => {
    expect(fieldLabel('cost')).toBe('Purchase Cost');
    expect(fieldLabel('wip_transfer')).toBe('Wip Transfer');
    expect(valueText('cost', 1234.5)).toBe('R1 234.50');
    expect(valueText('usefulLife', 1)).toBe('1 yr');
    expect(valueText('purchaseDate', '2026-04-01')).toBe('01/04/2026');
    expect(valueText('isLeased', false)).toBe('No');
    expect(valueText('location', null)).toBe('—');
  });
});
