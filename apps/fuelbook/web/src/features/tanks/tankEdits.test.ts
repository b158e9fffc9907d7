import { describe, expect, it } from 'vitest';
import { tankEditErrors, applyTankEdit, setTankActive, tankHasActivity, tanksByCode } from './tankEdits.ts';
import { tankFixture } from './testing/tankFixture.ts';

const doc = tankFixture();
const ta10 = doc.tanks.find((t) => t.code === 'TA10')!;

describe('tank edits', () => {
  it.each([
    { name: 'an ordinary edit', draft: { name: 'North', location: 'Pump', capacityLitres: 9000 }, errors: [] },
    { name: 'exactly the opening dip', draft: { name: 'North', location: '', capacityLitres: 4000 }, errors: [] },
    { name: 'a blank name', draft: { name: '  ', location: '', capacityLitres: 9000 }, errors: ['Tank name is required.'] },
    {
      name: 'no capacity and no name',
      draft: { name: '', location: '', capacityLitres: Number.NaN },
      errors: ['Tank name is required.', 'Capacity is required. Enter the tank size in litres (for example 5000).'],
    },
    { name: 'a zero capacity', draft: { name: 'N', location: '', capacityLitres: 0 }, errors: ['Capacity is required. Enter the tank size in litres (for example 5000).'] },
    { name: 'millilitres typed as litres', draft: { name: 'N', location: '', capacityLitres: 20_000_000 }, errors: ['Capacity is unreasonably large. Enter litres, not millilitres.'] },
    { name: '3 500 L below a 4 000 L opening dip', draft: { name: 'N', location: '', capacityLitres: 3500 }, errors: ['Capacity cannot be below the recorded opening dip.'] },
  ])('$name', ({ draft, errors }) => {
    expect(tankEditErrors(ta10, doc.movements, draft)).toEqual(errors);
  });

  it('stores trimmed texts and relabels the account, the code when the name is blank', () => {
    const edited = applyTankEdit(doc, ta10.id, { name: '  North pump ', location: ' Gate ', capacityLitres: 9000 });
    expect(edited.tanks.find((t) => t.id === ta10.id)).toMatchObject({ code: 'TA10', name: 'North pump', location: 'Gate', capacityLitres: 9000 });
    expect(edited.accounts.find((a) => a.id === ta10.accountId)?.label).toBe('North pump');
    expect(edited.movements).toBe(doc.movements);
  });

  it('deactivates and reactivates the tank and its account together', () => {
    const off = setTankActive(doc, ta10.id, false);
    expect([off.tanks.find((t) => t.id === ta10.id)?.active, off.accounts.find((a) => a.id === ta10.accountId)?.active]).toEqual([false, false]);
    const on = setTankActive(off, ta10.id, true);
    expect([on.tanks.find((t) => t.id === ta10.id)?.active, on.accounts.find((a) => a.id === ta10.accountId)?.active]).toEqual([true, true]);
    expect(on.tanks).toHaveLength(doc.tanks.length);
  });

  it('counts use beyond the opening dip', () => {
    expect(doc.tanks.map((t) => [t.code, tankHasActivity(t, doc.movements)])).toEqual([
      ['TA1', true],
      ['TA7', false],
      ['TA10', false],
    ]);
  });

  it('orders codes naturally', () => {
    expect(tanksByCode(doc.tanks).map((t) => t.code)).toEqual(['TA1', 'TA7', 'TA10']);
  });
});
