import { describe, expect, it } from 'vitest';
import { DIFFERENCE_CATALOGUE, PERMANENT_ITEM_OPTIONS, TEMPORARY_ITEM_OPTIONS, catalogueLinkKey } from './differenceCatalogue.ts';
import { pickerOptionsOf, chosenEntryOf, MANUAL_ITEM } from './DifferenceRow.tsx';
import { filterPickerOptions, groupHeadings } from './itemFilter.ts';

// label, subcategory, direction, the stored key ('' for none) and the key a row takes.
const PERMANENT: [string, string, string][] = [
  ['Section 12BA excess allowance', 'Capital allowances', 'Deduction'],
  ['Capital gain non-taxable portion', 'Capital gains', 'Deduction'],
  ['Fines and penalties', 'Disallowable expenses', 'Add-back'],
  ['Non-trade expenditure', 'Disallowable expenses', 'Add-back'],
  ['Section 18A donations', 'Donations', 'Add-back and deduction'],
  ['ETI received', 'Employment incentives', 'Deduction'],
  ['Learnership allowance', 'Employment incentives', 'Deduction'],
  ['Bona fide bursary exemption', 'Exempt income', 'Deduction'],
  ['Private consumption of farm produce', 'Farming income', 'Add-back'],
  ['Dividends received', 'Revenue and income', 'Deduction'],
  ['Exempt government grant', 'Revenue and income', 'Deduction'],
  ['SARS interest and penalties', 'Disallowable expenses', 'Add-back'],
];

const TEMPORARY: [string, string, string, string, string][] = [
  ['Game livestock tax base nil', 'Biological assets', 'Balance-sheet difference', '', 'biological_assets'],
  ['Harvested produce fair value vs tax value', 'Biological assets', 'Balance-sheet difference', '', 'biological_assets'],
  ['Livestock fair value vs standard value', 'Biological assets', 'Balance-sheet difference', '', 'biological_assets'],
  ['Plantations and forests', 'Biological assets', 'Balance-sheet difference', '', 'biological_assets'],
  ['Capital development - limited', 'Capital development', 'Deduction', 'capital_development', 'capital_development'],
  ['Capital development - unlimited', 'Capital development', 'Deduction', 'capital_development', 'capital_development'],
  ['Paragraph 12 qualifying balance', 'Capital development', 'Balance-sheet difference', 'capital_development', 'capital_development'],
  ['Prepaid expenses', 'Expenses', 'Timing difference', '', 'prepaid_expenses'],
  ['Fair value adjustment - IFRS', 'Fair value adjustments', 'Timing difference', '', 'fair_value'],
  ['Assets written off', 'Fixed assets', 'Timing difference', 'fixed_assets', 'fixed_assets'],
  ['Capital allowance', 'Fixed assets', 'Deduction', 'fixed_assets', 'fixed_assets'],
  ['Farming machinery 12B', 'Fixed assets', 'Deduction', 'fixed_assets', 'fixed_assets'],
  ['Fixed asset depreciation', 'Fixed assets', 'Add-back', 'fixed_assets', 'fixed_assets'],
  ['General wear and tear', 'Fixed assets', 'Deduction', 'fixed_assets', 'fixed_assets'],
  ['Recoupment', 'Fixed assets', 'Add-back', 'fixed_assets', 'fixed_assets'],
  ['Scrapping allowance', 'Fixed assets', 'Deduction', 'fixed_assets', 'fixed_assets'],
  ['Exempt grant funded asset', 'Government grants and fixed assets', 'Balance-sheet difference', 'fixed_assets', 'fixed_assets'],
  ['Impairment losses and reversals', 'Impairments', 'Add-back', '', 'impairments'],
  ['Amortisation', 'Intangible assets', 'Add-back', 'fixed_assets', 'fixed_assets'],
  ['Consumable stores', 'Inventory and consumables', 'Balance-sheet difference', 'consumable_stores', 'consumable_stores'],
  ['Consumable stores on hand', 'Inventory and consumables', 'Balance-sheet difference', 'consumable_stores', 'consumable_stores'],
  ['Assessed loss carried forward', 'Losses', 'Balance-sheet difference', 'assessed_loss', 'assessed_loss'],
  ['Provision for leave pay', 'Provisions', 'Add-back', 'leave_pay', 'leave_pay'],
  ['Provisions and accruals', 'Provisions', 'Add-back', '', 'provisions'],
  ['Section 12BA legacy asset', 'Renewable energy', 'Timing difference', 'fixed_assets', 'fixed_assets'],
  ['Solar PV over 1MW', 'Renewable energy', 'Deduction', 'fixed_assets', 'fixed_assets'],
  ['Solar PV under 1MW', 'Renewable energy', 'Deduction', '', 'fixed_assets'],
  ['Income received in advance', 'Revenue', 'Add-back', '', 'income_in_advance'],
  ['Forced livestock replacement', 'Special farming relief', 'Timing difference', '', 'biological_assets'],
  ['Forced livestock sale deposit', 'Special farming relief', 'Timing difference', '', 'biological_assets'],
  ['Doubtful debts allowance', 'Receivables', 'Timing difference', 'doubtful_debts', 'doubtful_debts'],
  ['Section 24C future expenditure allowance', 'Contracts', 'Timing difference', 'future_expenditure', 'future_expenditure'],
  ['IFRS 16 leases - lessee adjustment', 'Leases', 'Timing difference', 'leases', 'leases'],
];

describe('the difference catalogue', () => {
  it('holds 12 permanent and 33 temporary entries in order, with unique labels', () => {
    expect(DIFFERENCE_CATALOGUE).toHaveLength(45);
    expect(new Set(DIFFERENCE_CATALOGUE.map((item) => item.label)).size).toBe(45);
    expect(PERMANENT_ITEM_OPTIONS.map((item) => [item.label, item.subcategory, item.direction])).toEqual(PERMANENT);
    expect(TEMPORARY_ITEM_OPTIONS.map((item) => [item.label, item.subcategory, item.direction, item.deferred_link_key ?? '', catalogueLinkKey(item)])).toEqual(TEMPORARY);
  });

  it('gives every entry its texts and one to five examples; the 12BA excess allowance links to fixed assets by inference', () => {
    for (const item of DIFFERENCE_CATALOGUE) {
      expect(item.act_reference && item.treatment && item.reason && item.notes, item.label).toBeTruthy();
      expect(item.examples?.length, item.label).toBeGreaterThanOrEqual(1);
      expect(item.examples?.length, item.label).toBeLessThanOrEqual(5);
    }
    const excess = PERMANENT_ITEM_OPTIONS[0]!;
    expect(excess.deferred_link_key).toBeUndefined();
    expect(catalogueLinkKey(excess)).toBe('fixed_assets');
    const fines = DIFFERENCE_CATALOGUE.find((item) => item.label === 'Fines and penalties')!;
    expect([fines.act_reference, fines.treatment, fines.examples]).toEqual(['Income Tax Act, section 23(o)', 'Not deductible for tax.', ['Traffic fine', 'Environmental penalty']]);
  });
});

describe('the item picker', () => {
  const options = pickerOptionsOf(PERMANENT_ITEM_OPTIONS);

  it('groups entries by subcategory in order of first appearance, manual entry last', () => {
    expect(options.map((option) => option.group).filter((group, index, all) => all.indexOf(group) === index)).toEqual([
      'Capital allowances', 'Capital gains', 'Disallowable expenses', 'Donations', 'Employment incentives', 'Exempt income', 'Farming income', 'Revenue and income', 'Other',
    ]);
    expect(options.filter((option) => option.group === 'Disallowable expenses').map((option) => option.label)).toEqual(['Fines and penalties', 'Non-trade expenditure', 'SARS interest and penalties']);
    expect(options.at(-1)).toEqual({ value: MANUAL_ITEM, label: 'Other / manual entry', group: 'Other' });
  });

  it('"23(" matches only Act references: three items under one heading', () => {
    const listed = filterPickerOptions(options, ' 23( ');
    expect(listed.map((option) => option.label)).toEqual(['Fines and penalties', 'Non-trade expenditure', 'SARS interest and penalties']);
    expect(groupHeadings(listed)).toEqual(['Disallowable expenses', undefined, undefined]);
  });

  it('lists label and group matches before keyword matches', () => {
    const listed = filterPickerOptions(options, '12');
    expect(listed.map((option) => option.label)).toEqual(['Section 12BA excess allowance', 'Learnership allowance', 'Exempt government grant']);
    expect(filterPickerOptions(options, '')).toHaveLength(options.length);
    expect(filterPickerOptions(options, 'zzz')).toEqual([]);
  });

  it('finds the chosen entry by option label, else description; an unknown description is manual', () => {
    expect(chosenEntryOf({ description: 'Fines and penalties', optionLabel: '' }, PERMANENT_ITEM_OPTIONS).entry?.label).toBe('Fines and penalties');
    expect(chosenEntryOf({ description: 'Staff party', optionLabel: '' }, PERMANENT_ITEM_OPTIONS)).toEqual({ entry: undefined, manual: true });
    expect(chosenEntryOf({ description: 'Fines and penalties', optionLabel: MANUAL_ITEM }, PERMANENT_ITEM_OPTIONS)).toEqual({ manual: true });
    expect(chosenEntryOf({ description: '', optionLabel: '' }, PERMANENT_ITEM_OPTIONS)).toEqual({ entry: undefined, manual: false });
  });
});
