// One difference row as it goes to the printer: what each of the row's controls shows,
// as text. A field prints its value, or its placeholder while empty; the item picker
// prints its label; the link badge and the remove button print nothing. The page draws
// every row for printing, and a thousand rows of live controls held about a hundred
// megabytes more in the window than their text.
import { memo } from 'react';
import { amountDisplayText } from '@tolvar/web/form/numberText.ts';
import type { AdjustmentRow } from '../engine/workbook.ts';
import type { DifferenceCatalogueEntry } from './differenceCatalogue.ts';
import {
  ACT_REFERENCE_PLACEHOLDER,
  DESCRIPTION_PLACEHOLDER,
  ITEM_PLACEHOLDER,
  MANUAL_ITEM_LABEL,
  RowWarning,
  TREATMENT_PLACEHOLDER,
  chosenEntryOf,
  cutNotes,
  rowSignWarning,
  storedItemLabel,
} from './DifferenceRow.tsx';

export interface PrintedDifferenceRowProps {
  row: AdjustmentRow;
  options: readonly DifferenceCatalogueEntry[];
  // Whether the row nets with others into one deferred tax row (its link badge, which
  // prints nothing, sits on the chips line).
  linked: boolean;
  // The row's place in the table's shown rows.
  index: number;
  // Whether the row's cells carry the lines that size the table's columns as the
  // controls do: a column is as wide as its widest cell, so one row's lines size it for
  // every row. The Act reference, treatment and amount columns are sized from the
  // first row, the item's from the first manual row (the only rows whose item cell holds
  // a field).
  sizesFields: boolean;
  sizesItem: boolean;
}

// A field's text as the field shows it: on one line, cut off at the field's edge, in the
// text field's box; an amount in the amount field's smaller figures, without a box, on
// the line of the row's text.
const fieldText = (value: string, placeholder: string) => (
  <div className={`tax-print-field tax-print-text${value === '' ? ' tax-print-placeholder' : ''}`}>{value === '' ? placeholder : value}</div>
);
const amountText = (value: string) => (
  <div className="tax-print-field tax-num">
    <span className="tax-print-amount">{value}</span>
  </div>
);

function PrintedDifferenceRowView({ row, options, linked, index, sizesFields, sizesItem }: PrintedDifferenceRowProps) {
  const { entry, manual } = chosenEntryOf(row, options);
  const stored = manual || entry ? '' : storedItemLabel(row);
  const item = manual ? MANUAL_ITEM_LABEL : entry ? entry.label : stored;
  const warning = rowSignWarning(row, entry);
  return (
    <tbody data-index={index} data-row={index}>
      <tr data-row-id={row.id}>
        <td className={`tax-diff-item${manual && sizesItem ? ' tax-print-sized-item' : ''}`}>
          <div className={`tax-print-item${item === '' ? ' tax-picker-empty' : ''}`}>{item === '' ? ITEM_PLACEHOLDER : item}</div>
          {manual && fieldText(row.description ?? '', DESCRIPTION_PLACEHOLDER)}
          {(entry || linked) && (
            <div className="tax-chips">
              {entry && entry.notes !== '' && <span className="tax-chip">{cutNotes(entry.notes)}</span>}
              {entry?.examples && entry.examples.length > 0 && <span className="tax-chip">e.g. {entry.examples[0]}</span>}
            </div>
          )}
        </td>
        <td className={sizesFields ? 'tax-print-sized' : undefined}>{fieldText(row.actReference ?? '', ACT_REFERENCE_PLACEHOLDER)}</td>
        <td className={sizesFields ? 'tax-print-sized' : undefined}>{fieldText(row.treatment ?? '', TREATMENT_PLACEHOLDER)}</td>
        <td className={`tax-num${sizesFields ? ' tax-print-sized-amount' : ''}`}>
          {amountText(amountDisplayText(row.amount))}
        </td>
        <td />
      </tr>
      <RowWarning warning={warning} />
    </tbody>
  );
}

export const PrintedDifferenceRow = memo(PrintedDifferenceRowView);
