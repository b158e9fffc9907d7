// One difference row: the catalogue item (or a manual description), the Act reference,
// the treatment, the amount, and the sign check of what is on screen; one table body
// with its warning line (the unit the windowed list draws and measures).
import { memo } from 'react';
import { NO_DEFERRED_LINK, deferredLinkKeyOf, signWarningFor } from '../engine/differences.ts';
import type { AdjustmentRow } from '../engine/workbook.ts';
import { QuietDeleteButton } from '../components/QuietDeleteButton.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import type { DifferenceCatalogueEntry } from './differenceCatalogue.ts';
import type { LinkGroupNote } from './differenceRows.ts';
import type { PickerOption } from './itemFilter.ts';
import { ItemPicker } from './ItemPicker.tsx';
import { LinkedDifferenceBadge } from './LinkedDifferenceBadge.tsx';

export const MANUAL_ITEM = '__manual__';

// What the row's controls show when they hold nothing yet, and the manual entry's name:
// the printed row shows the same.
export const ITEM_PLACEHOLDER = '— select item —';
export const MANUAL_ITEM_LABEL = 'Other / manual entry';
export const DESCRIPTION_PLACEHOLDER = 'Describe the item…';
export const ACT_REFERENCE_PLACEHOLDER = 'e.g. s11(a)';
export const TREATMENT_PLACEHOLDER = 'e.g. Add back';

export interface DifferenceRowProps {
  row: AdjustmentRow;
  options: readonly DifferenceCatalogueEntry[];
  onChange: (change: Partial<AdjustmentRow>) => void;
  onRemove: () => void;
  linkGroup?: LinkGroupNote;
  // The row's place in the table's shown rows, and the measuring callback of the windowed list.
  index: number;
  measure?: (element: Element | null) => void;
}

/** The picker's options: catalogue entries by subcategory, in order of first appearance, then the manual entry. */
export function pickerOptionsOf(options: readonly DifferenceCatalogueEntry[]): PickerOption[] {
  const groups: string[] = [];
  const byGroup = new Map<string, DifferenceCatalogueEntry[]>();
  for (const item of options) {
    const group = item.subcategory || 'General';
    if (!byGroup.has(group)) {
      groups.push(group);
      byGroup.set(group, []);
    }
    byGroup.get(group)!.push(item);
  }
  const listed = groups.flatMap((group) => byGroup.get(group)!.map((item) => ({ value: item.label, label: item.label, group, keywords: item.act_reference })));
  return [...listed, { value: MANUAL_ITEM, label: MANUAL_ITEM_LABEL, group: 'Other' }];
}

// The picker's options of each catalogue, made once: every row of a table offers the
// same list, and a table mounts a row each time one scrolls into view.
const pickerOptionsByCatalogue = new WeakMap<readonly DifferenceCatalogueEntry[], readonly PickerOption[]>();
function sharedPickerOptions(options: readonly DifferenceCatalogueEntry[]): readonly PickerOption[] {
  let listed = pickerOptionsByCatalogue.get(options);
  if (!listed) {
    listed = pickerOptionsOf(options);
    pickerOptionsByCatalogue.set(options, listed);
  }
  return listed;
}

const text = (value: string | undefined) => value ?? '';

/** The catalogue entry a row shows, and whether it is a manual row. */
export function chosenEntryOf(row: Pick<AdjustmentRow, 'description' | 'optionLabel'>, options: readonly DifferenceCatalogueEntry[]): { entry?: DifferenceCatalogueEntry; manual: boolean } {
  const optionLabel = text(row.optionLabel);
  if (optionLabel === MANUAL_ITEM) return { manual: true };
  const name = optionLabel !== '' ? optionLabel : text(row.description);
  const entry = options.find((item) => item.label === name);
  return { entry, manual: optionLabel === '' && text(row.description) !== '' && entry === undefined };
}

/** The item a row names that is not in the catalogue (one line of a movement pair such as "Provision for leave pay - previous year"): its own label. */
export function storedItemLabel(row: AdjustmentRow): string {
  const optionLabel = text(row.optionLabel);
  return optionLabel !== MANUAL_ITEM ? optionLabel : '';
}

/** A catalogue entry's notes as its chip shows them: the first 80 characters. */
export const cutNotes = (notes: string) => (notes.length > 80 ? `${notes.slice(0, 80)}…` : notes);

/** The sign check of what the row shows: the catalogue entry's label and direction where it names one. */
export function rowSignWarning(row: AdjustmentRow, entry: DifferenceCatalogueEntry | undefined): string {
  return signWarningFor(
    {
      optionLabel: entry ? entry.label : row.optionLabel === MANUAL_ITEM ? '' : row.optionLabel,
      description: entry ? entry.label : row.description,
      direction: entry ? entry.direction : row.direction,
    },
    row.amount,
  );
}

/** The row's sign check under it, when it has one. */
export function RowWarning({ warning }: { warning: string }) {
  if (warning === '') return null;
  return (
    <tr className="tax-row-warning">
      <td colSpan={5} role="note">
        {warning}
      </td>
    </tr>
  );
}

function DifferenceRowView({ row, options, onChange, onRemove, linkGroup, index, measure }: DifferenceRowProps) {
  const pickerOptions = sharedPickerOptions(options);
  const { entry, manual } = chosenEntryOf(row, options);
  const amount = row.amount;
  const warning = rowSignWarning(row, entry);

  const choose = (value: string) => {
    if (value === MANUAL_ITEM) {
      onChange({ optionLabel: MANUAL_ITEM, actReference: '', treatment: '', notes: '', reason: '', direction: '', isCustom: true });
      return;
    }
    const item = options.find((candidate) => candidate.label === value);
    if (!item) return;
    onChange({
      optionLabel: item.label,
      description: item.label,
      actReference: item.act_reference ?? '',
      treatment: item.treatment ?? '',
      notes: item.notes ?? '',
      reason: item.reason ?? '',
      direction: item.direction ?? '',
      deferredLinkKey: deferredLinkKeyOf(item),
      isCustom: true,
    });
  };

  return (
    <tbody ref={measure} data-index={index} data-row={index}>
      <tr data-row-id={row.id}>
        <td className="tax-diff-item">
          <ItemPicker
            value={manual ? MANUAL_ITEM : (entry?.label ?? '')}
            options={pickerOptions}
            placeholder={ITEM_PLACEHOLDER}
            storedLabel={manual || entry ? '' : storedItemLabel(row)}
            ariaLabel="Item"
            onChange={choose}
          />
          {manual && (
            <input
              type="text"
              className="tax-text-input"
              placeholder={DESCRIPTION_PLACEHOLDER}
              aria-label="Manual item description"
              value={text(row.description)}
              onChange={(event) => onChange({ description: event.target.value })}
            />
          )}
          {(entry || linkGroup) && (
            <div className="tax-chips">
              {entry && entry.notes !== '' && (
                <span className="tax-chip" title={entry.notes}>
                  {cutNotes(entry.notes)}
                </span>
              )}
              {entry && entry.examples && entry.examples.length > 0 && (
                <span className="tax-chip" title={entry.examples.join('; ')}>
                  e.g. {entry.examples[0]}
                </span>
              )}
              {linkGroup && (
                <LinkedDifferenceBadge
                  deferredRowDescription={linkGroup.deferredRowDescription}
                  groupSize={linkGroup.groupSize}
                  onBreakOut={() => onChange({ deferredLinkKey: NO_DEFERRED_LINK })}
                />
              )}
            </div>
          )}
        </td>
        <td>
          <input type="text" className="tax-text-input" placeholder={ACT_REFERENCE_PLACEHOLDER} aria-label="Act reference" value={text(row.actReference)} onChange={(event) => onChange({ actReference: event.target.value })} />
        </td>
        <td>
          <input type="text" className="tax-text-input" placeholder={TREATMENT_PLACEHOLDER} aria-label="Treatment" value={text(row.treatment)} onChange={(event) => onChange({ treatment: event.target.value })} />
        </td>
        <td className="tax-num">
          <AmountInput value={amount} onCommit={(value) => onChange({ amount: value })} ariaLabel={`Amount for ${text(row.description) || 'new item'}`} placeholder="0" align="right" />
        </td>
        <td>
          <QuietDeleteButton label="Remove" aria-label="Remove row" onClick={onRemove} />
        </td>
      </tr>
      <RowWarning warning={warning} />
    </tbody>
  );
}

// A long list re-renders only the rows that changed. The callbacks are left out of the
// comparison: the table makes new ones on every render, and they only pass the row's
// id on to the page's handlers, which always work on the latest rows.
export const DifferenceRow = memo(
  DifferenceRowView,
  (before, after) =>
    before.row === after.row &&
    before.options === after.options &&
    before.index === after.index &&
    before.measure === after.measure &&
    before.linkGroup?.deferredRowDescription === after.linkGroup?.deferredRowDescription &&
    before.linkGroup?.groupSize === after.linkGroup?.groupSize,
);
