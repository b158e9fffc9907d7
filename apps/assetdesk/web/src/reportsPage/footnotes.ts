// The footnote under each report, as the statements carry it.
export const PPE_FOOTNOTE =
  'Depreciation is calculated on the straight-line method. Figures shown in brackets denote deductions from carrying amount. Amounts are stated in South African Rand (ZAR) and rounded to the nearest cent. This note is prepared in accordance with IAS 16 — Property, Plant & Equipment.';
export const TAX_RUNDOWN_FOOTNOTE =
  'Tax allowances are calculated in accordance with the South African Income Tax Act. Amounts are stated in ZAR and rounded to the nearest cent. S8(4)(a) recoupment and S11(o) scrapping allowance figures for disposed assets are included in the CSV export.';
export const DEFERRED_NOTE_FOOTNOTE =
  'Deferred tax is recognised on temporary differences between the carrying amount of property, plant and equipment and the tax base. Taxable temporary differences give rise to deferred tax liabilities; deductible temporary differences give rise to deferred tax assets. Movement represents the change in the net deferred tax balance during the year. Amounts are stated in ZAR at the register corporate tax rate.';
export const DEFERRED_TABLE_FOOTNOTE =
  'Deferred tax is calculated as the temporary difference between accounting carrying amount and tax base, multiplied by the corporate tax rate. The table above carries only assets that produce deferred tax, so its totals reconcile; assets that produce none are listed separately beneath it. Amounts are stated in ZAR and rounded to the nearest cent.';
export const LEASED_FOOTNOTE =
  'Includes assets flagged as held under a lease or right-of-use arrangement. Carrying values reflect accounting depreciation at the financial year-end. Amounts are stated in ZAR and rounded to the nearest cent.';
export const IAS8_FOOTNOTE =
  'Per IAS 8, changes in useful life or residual value are applied prospectively. Current year impact is the difference between actual and counterfactual depreciation; future periods impact is the offsetting amount over the remaining life of each asset. A positive current year impact indicates increased depreciation expense.';

export const NO_ALLOWANCE_EXPLANATION =
  'These assets attract no tax allowance by determination, so no deferred tax arises on them. There is nothing to reconcile externally — they do not appear in a wear-and-tear schedule.';
export const EXCLUDED_AT_TAKE_ON_EXPLANATION =
  'These take-on assets are excluded from deferred tax by your election. Their wear and tear is maintained outside Tolvar, so this is the list to reconcile against your existing schedule.';
