// One row of the deferred tax schedule, with its explanation line for measured rows, as
// one table body (the unit the windowed list draws and measures).
// Memoised: typing into one row draws that row again and leaves the others alone.
import { memo } from 'react';
import { figureOf, type DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { QuietDeleteButton } from '../components/QuietDeleteButton.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { formatMoney } from '../engine/moneyText.ts';
import { LinkSelect } from './LinkSelect.tsx';
import { isMeasuredMode, measuredPositionText, type LinkChoice, type RowFigures } from './scheduleFigures.ts';

export type ManualBalanceField = 'openingBalance' | 'closingBalance';

/** The guide targets a row carries: which of the first incomplete, measured, manual and linked rows it is. */
export interface ScheduleRowTargets {
  firstIncomplete: boolean;
  firstMeasured: boolean;
  firstManual: boolean;
  firstLinked: boolean;
}

export interface ScheduleRowProps extends ScheduleRowTargets {
  row: DeferredTaxScheduleRow;
  // The row's place in the whole schedule, and the measuring callback of the windowed list.
  index: number;
  measure?: (element: Element | null) => void;
  figures: RowFigures;
  choices: { groups: readonly LinkChoice[]; lines: readonly LinkChoice[] };
  openingError?: string;
  closingError?: string;
  onChange: (id: string, change: Partial<DeferredTaxScheduleRow>) => void;
  onRemove: (id: string) => void;
  onManualBalance: (row: DeferredTaxScheduleRow, field: ManualBalanceField, value: number, displayedPosition: string) => void;
}

const text = (value: string | undefined) => value ?? '';

function ScheduleRowView({ row, index, measure, figures: f, choices, openingError, closingError, firstIncomplete, firstMeasured, firstManual, firstLinked, onChange, onRemove, onManualBalance }: ScheduleRowProps) {
  const id = text(row.id);
  const measured = isMeasuredMode(row);
  const needsKind = measured && f.evaluated.needsClassification && !f.evaluated.incompleteInputs;
  const warnLine = measured && (f.evaluated.needsClassification || f.evaluated.incompleteInputs);
  const name = text(row.description) || 'untitled row';
  const rowTarget = firstIncomplete ? 'tax-incomplete-row' : firstMeasured ? 'tax-measured-row' : firstManual ? 'tax-manual-row' : undefined;
  const linkKey = text(row.deferredLinkKey);
  const amountCell = (field: 'openingCarryingAmount' | 'openingTaxBase' | 'closingCarryingAmount' | 'closingTaxBase', label: string, guide?: string) => (
    <td className="tax-num">
      <AmountInput
        value={figureOf(row[field])}
        blank={measured && typeof row[field] !== 'number'}
        placeholder={measured ? 'blank' : undefined}
        ariaLabel={`${label} for ${name}`}
        guideTarget={guide}
        onCommit={(value) => onChange(id, { [field]: value })}
      />
    </td>
  );
  const manualCell = (field: ManualBalanceField, value: number, label: string, error: string | undefined) => (
    <td className="tax-num">
      <AmountInput value={value} ariaLabel={`${label} for ${name}`} onCommit={(amount) => onManualBalance(row, field, amount, f.position)} />
      {error && (
        <span className="tax-amount-error" role="alert">
          {error}
        </span>
      )}
    </td>
  );
  return (
    <tbody ref={measure} data-index={index} data-row={index} data-guide-deferred-row-id={id}>
      <tr data-row-id={id} data-guide-target={rowTarget}>
        <td>
          <input
            type="text"
            className="tax-text-input"
            placeholder="e.g. Wear and tear timing difference"
            aria-label="Deferred tax row description"
            value={text(row.description)}
            onChange={(event) => onChange(id, { description: event.target.value })}
          />
        </td>
        <td>
          <select
            aria-label={`Mode for ${name}`}
            value={measured ? 'measured' : 'manual'}
            data-guide-target={firstMeasured ? 'tax-deferred-mode' : undefined}
            onChange={(event) => onChange(id, { inputMode: event.target.value as 'manual' | 'measured' })}
          >
            <option value="manual">Manual</option>
            <option value="measured">IAS 12 measured</option>
          </select>
        </td>
        <td>
          {measured ? (
            <select
              aria-label={`Item kind for ${name}`}
              className={needsKind ? 'tax-needs-kind' : undefined}
              value={row.itemKind === 'asset' || row.itemKind === 'liability' ? row.itemKind : ''}
              onChange={(event) => onChange(id, { itemKind: event.target.value === 'asset' || event.target.value === 'liability' ? event.target.value : undefined })}
            >
              <option value="">— choose kind —</option>
              <option value="asset">Asset item</option>
              <option value="liability">Liability item</option>
            </select>
          ) : (
            '—'
          )}
        </td>
        <td>
          {measured ? (
            <span className={warnLine ? 'tax-emph tax-warn-text' : undefined}>{measuredPositionText(f.evaluated)}</span>
          ) : (
            <select
              aria-label={`Position for ${name}`}
              value={f.position === 'liability' ? 'liability' : 'asset'}
              onChange={(event) => onChange(id, { position: event.target.value === 'liability' ? 'liability' : 'asset', closingBalance: f.closing })}
            >
              <option value="asset">DTA (asset)</option>
              <option value="liability">DTL (liability)</option>
            </select>
          )}
        </td>
        <td>
          <LinkSelect
            ariaLabel={`Linked difference for ${name}`}
            value={linkKey}
            choices={choices}
            guideTarget={firstLinked ? 'tax-linked-difference' : undefined}
            onChange={(value) => onChange(id, { deferredLinkKey: value })}
          />
        </td>
        {amountCell('openingCarryingAmount', 'Opening carrying amount')}
        {amountCell('openingTaxBase', 'Opening tax base')}
        {amountCell('closingCarryingAmount', 'Closing carrying amount', firstMeasured && measured ? 'tax-deferred-closing-ca' : undefined)}
        {amountCell('closingTaxBase', 'Closing tax base')}
        {measured ? <td className="tax-num tax-figure">{formatMoney(f.opening)}</td> : manualCell('openingBalance', f.opening, 'Opening balance', openingError)}
        {measured ? <td className="tax-num tax-figure">{formatMoney(f.closing)}</td> : manualCell('closingBalance', f.closing, 'Closing balance', closingError)}
        <td className="tax-num tax-figure">{formatMoney(f.balanceMove)}</td>
        <td className="tax-num tax-figure tax-emph">{formatMoney(f.plEffect)}</td>
        <td>
          <QuietDeleteButton label="Remove" aria-label={`Remove ${name}`} onClick={() => onRemove(id)} />
        </td>
      </tr>
      {measured && f.evaluated.explanation ? (
        <tr className={`tax-explain${warnLine ? ' is-warn' : ''}`} data-guide-target={firstIncomplete ? 'tax-incomplete-warning' : undefined}>
          <td colSpan={14}>
            <div className="tax-explain-text">{f.evaluated.explanation}</div>
          </td>
        </tr>
      ) : null}
    </tbody>
  );
}

export const ScheduleRow = memo(ScheduleRowView);
