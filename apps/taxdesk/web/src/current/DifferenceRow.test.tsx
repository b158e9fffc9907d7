// @vitest-environment jsdom
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../model/demo.ts';
import { TEMPORARY_ITEM_OPTIONS } from './differenceCatalogue.ts';
import { DifferenceRow } from './DifferenceRow.tsx';

afterEach(cleanup);

const demoRows = createDemoWorkbook().currentTax!.temporaryDifferences!;
const shown = (row: (typeof demoRows)[number]) => {
  render(
    <table>
      <DifferenceRow row={row} index={0} options={TEMPORARY_ITEM_OPTIONS} onChange={() => {}} onRemove={() => {}} />
    </table>,
  );
  return screen.getByRole('combobox', { name: 'Item' }).textContent;
};

describe('DifferenceRow item', () => {
  it.each([
    ['demo-temporary-leave-pay-previous', 'Provision for leave pay - previous year'],
    ['demo-temporary-consumables-current', 'Consumable stores - current year'],
    ['demo-temporary-depreciation', 'Fixed asset depreciation'],
  ])('the demo row %s shows its item "%s"', (id, label) => {
    expect(shown(demoRows.find((row) => row.id === id)!)).toBe(label);
  });

  it.each([
    ['a new row', '— select item —', { id: 'n', description: '', optionLabel: '', amount: 0 }],
    ['a manual row', 'Other / manual entry', { id: 'm', description: 'Sundry', optionLabel: '__manual__', amount: 0 }],
    ['a row named by its description only', 'Other / manual entry', { id: 'd', description: 'Sundry timing', optionLabel: '', amount: 0 }],
  ])('%s shows "%s"', (_, text, row) => {
    expect(shown(row)).toBe(text);
  });
});
