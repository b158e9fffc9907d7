// The deferred tax schedule: manual rows with an explicit position and balances, and
// IAS 12 measured rows whose position and balances come from carrying amounts and tax
// bases. Texts and selects are written on every change, amounts on commit.
import { useMemo } from 'react';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { toAmount } from '../engine/amounts.ts';
import { QuietDeleteButton } from '../components/QuietDeleteButton.tsx';
import { AmountInput } from '../current/AmountInput.tsx';
import { formatWholeRand } from '../lib/formatRand.ts';
import { LinkSelect } from './LinkSelect.tsx';
import { isMeasuredMode, linkChoices, measuredPositionText, rowFigures } from './scheduleFigures.ts';

export type BalanceErrors = Readonly<Record<string, string>>;

export interface DeferredScheduleTableProps {
  rows: readonly DeferredTaxScheduleRow[];
  temporary: readonly AdjustmentRow[];
  rate: number;
  errors: BalanceErrors;
  onChange: (id: string, change: Partial<DeferredTaxScheduleRow>) => void;
  onRemove: (id: string) => void;
  onManualBalance: (row: DeferredTaxScheduleRow, field: 'openingBalance' | 'closingBalance', value: number, displayedPosition: string) => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function DeferredScheduleTable({ rows, temporary, rate, errors, onChange, onRemove, onManualBalance }: DeferredScheduleTableProps) {
  const choices = useMemo(() => linkChoices(temporary), [temporary]);
  const figures = rows.map((row) => rowFigures(row, rate));
  const firstIndex = (test: (row: DeferredTaxScheduleRow, index: number) => boolean) => rows.findIndex(test);
  const firstIncomplete = firstIndex((row, i) => isMeasuredMode(row) && figures[i]!.evaluated.incompleteInputs);
  const firstMeasured = firstIndex((row) => isMeasuredMode(row));
  const firstManual = firstIndex((row) => !isMeasuredMode(row));
  const firstLinked = firstIndex((row) => text(row.deferredLinkKey) !== '');

  return (
    <div className="tax-sched-wrap" data-guide-target="tax-deferred-schedule">
      <table className="tax-table tax-sched">
        <thead>
          <tr>
            <th scope="col">Description</th>
            <th scope="col">Mode</th>
            <th scope="col">Item kind</th>
            <th scope="col">Position</th>
            <th scope="col">Linked difference</th>
            <th scope="col" className="tax-num">Open CA</th>
            <th scope="col" className="tax-num">Open TB</th>
            <th scope="col" className="tax-num">Close CA</th>
            <th scope="col" className="tax-num">Close TB</th>
            <th scope="col" className="tax-num" title="Opening balance (R)">Opening (R)</th>
            <th scope="col" className="tax-num" title="Closing balance (R)">Closing (R)</th>
            <th scope="col" className="tax-num" title="Balance move (R)">Balance move (R)</th>
            <th scope="col" className="tax-num" title="P&L effect (R)">P&amp;L effect (R)</th>
            <th scope="col">
              <span className="sr-only">Remove</span>
            </th>
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 && (
            <tr>
              <td colSpan={14} className="tax-muted">
                No deferred tax rows yet — add one below.
              </td>
            </tr>
          )}
          {rows.map((row, index) => {
            const id = text(row.id);
            const f = figures[index]!;
            const measured = isMeasuredMode(row);
            const needsKind = measured && f.evaluated.needsClassification && !f.evaluated.incompleteInputs;
            const warnLine = measured && (f.evaluated.needsClassification || f.evaluated.incompleteInputs);
            const name = text(row.description) || 'untitled row';
            const rowTarget = index === firstIncomplete ? 'tax-incomplete-row' : index === firstMeasured ? 'tax-measured-row' : index === firstManual ? 'tax-manual-row' : undefined;
            const linkKey = text(row.deferredLinkKey);
            const amountCell = (field: 'openingCarryingAmount' | 'openingTaxBase' | 'closingCarryingAmount' | 'closingTaxBase', label: string, guide?: string) => (
              <td className="tax-num">
                <AmountInput value={toAmount(row[field])} ariaLabel={`${label} for ${name}`} guideTarget={guide} onCommit={(value) => onChange(id, { [field]: value })} />
              </td>
            );
            const manualCell = (field: 'openingBalance' | 'closingBalance', value: number, label: string) => (
              <td className="tax-num">
                <AmountInput value={value} ariaLabel={`${label} for ${name}`} onCommit={(amount) => onManualBalance(row, field, amount, f.position)} />
                {errors[`${id}-${field}`] && (
                  <span className="tax-amount-error" role="alert">
                    {errors[`${id}-${field}`]}
                  </span>
                )}
              </td>
            );
            return [
              <tr key={id} data-row-id={id} data-guide-target={rowTarget}>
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
                    data-guide-target={index === firstMeasured ? 'tax-deferred-mode' : undefined}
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
                      onChange={(event) => onChange(id, { itemKind: event.target.value })}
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
                      onChange={(event) => onChange(id, { position: event.target.value, closingBalance: f.closing })}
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
                    guideTarget={index === firstLinked ? 'tax-linked-difference' : undefined}
                    onChange={(value) => onChange(id, { deferredLinkKey: value })}
                  />
                </td>
                {amountCell('openingCarryingAmount', 'Opening carrying amount')}
                {amountCell('openingTaxBase', 'Opening tax base')}
                {amountCell('closingCarryingAmount', 'Closing carrying amount', index === firstMeasured && measured ? 'tax-deferred-closing-ca' : undefined)}
                {amountCell('closingTaxBase', 'Closing tax base')}
                {measured ? <td className="tax-num tax-figure">{formatWholeRand(f.opening)}</td> : manualCell('openingBalance', f.opening, 'Opening balance')}
                {measured ? <td className="tax-num tax-figure">{formatWholeRand(f.closing)}</td> : manualCell('closingBalance', f.closing, 'Closing balance')}
                <td className="tax-num tax-figure">{formatWholeRand(f.balanceMove)}</td>
                <td className="tax-num tax-figure tax-emph">{formatWholeRand(f.plEffect)}</td>
                <td>
                  <QuietDeleteButton label="Remove" aria-label={`Remove ${name}`} onClick={() => onRemove(id)} />
                </td>
              </tr>,
              measured && f.evaluated.explanation ? (
                <tr key={`${id}-explain`} className={`tax-explain${warnLine ? ' is-warn' : ''}`} data-guide-target={index === firstIncomplete ? 'tax-incomplete-warning' : undefined}>
                  <td colSpan={14}>{f.evaluated.explanation}</td>
                </tr>
              ) : null,
            ];
          })}
        </tbody>
      </table>
    </div>
  );
}
