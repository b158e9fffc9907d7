// The row templates of the workbook: a difference row, and the older per-item
// deferred tax record.
import { newId } from '../engine/amounts.ts';
import { deferredLinkKeyOf } from '../engine/differences.ts';
import type { AdjustmentRow, EnteredAmount, LegacyDeferredTaxItem } from '../engine/workbook.ts';

export function createAdjustmentRow(description: string, amount = 0, group = 'General'): AdjustmentRow {
  return {
    id: newId(),
    description,
    amount,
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
export function createGeneralAdjustmentRow(description: string, amount = 0): AdjustmentRow {
  return createAdjustmentRow(description, amount, 'General');
}

export function createLegacyDeferredItem(
  description: string,
  carryingAmount = 0,
  taxBase = 0,
  taxRate: number | null = null,
  openingDeferredTax: EnteredAmount = '',
  group = 'General',
  source = 'P/L',
): LegacyDeferredTaxItem {
  return {
    id: newId(),
    description,
    carryingAmount,
    taxBase,
    taxRate,
    priorCarryingAmount: 0,
    priorTaxBase: 0,
    priorTaxRate: null,
    openingDeferredTax,
    priorFsConfirmed: false,
    group,
    source,
    deferredLinkKey: deferredLinkKeyOf({ description, group }),
  };
}
