// The row templates of the workbook: a difference row, and the older per-item
// deferred tax record.
import { newId, toAmount } from '../engine/amounts.ts';
import { deferredLinkKeyOf } from '../engine/differences.ts';
import type { AdjustmentRow, LegacyDeferredTaxItem } from '../engine/workbook.ts';

export function createAdjustmentRow(description: string, amount: unknown = 0, group = 'General'): AdjustmentRow {
  return {
    id: newId(),
    description,
    amount: toAmount(amount),
    group,
    subcategory: '',
    actReference: '',
    treatment: '',
    direction: '',
    reason: '',
    notes: '',
    isCustom: false,
    optionLabel: '',
    calcOutputType: 'single_line',
    generatedCalcLines: description === '' ? [] : [description],
    amountSign: 1,
    movementGroupId: '',
    generatedIndex: 0,
    deferredLinkKey: deferredLinkKeyOf({ description, group }),
  };
}

/** The differences editor's new row. */
export function createGeneralAdjustmentRow(description: string, amount: unknown = 0): AdjustmentRow {
  return createAdjustmentRow(description, amount, 'General');
}

export function createLegacyDeferredItem(
  description: string,
  carryingAmount: unknown = 0,
  taxBase: unknown = 0,
  taxRate: unknown = null,
  openingDeferredTax: unknown = '',
  group = 'General',
  source = 'P/L',
): LegacyDeferredTaxItem {
  return {
    id: newId(),
    description,
    carryingAmount: toAmount(carryingAmount),
    taxBase: toAmount(taxBase),
    taxRate: taxRate === null ? null : toAmount(taxRate),
    priorCarryingAmount: 0,
    priorTaxBase: 0,
    priorTaxRate: null,
    openingDeferredTax: openingDeferredTax === '' ? '' : toAmount(openingDeferredTax),
    priorFsConfirmed: false,
    group,
    source,
    deferredLinkKey: deferredLinkKeyOf({ description, group }),
  };
}
