// One linked schedule row against the tax effect of its linked temporary differences.
import { memo, useMemo, useState } from 'react';
import { indexTemporaryRows, type TemporaryLinkIndex } from '../engine/differences.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { formatMoney } from '../engine/moneyText.ts';
import { consistencyCheck } from './scheduleFigures.ts';

function ConsistencyCheckRowView({ row, temporary, rate, index }: { row: DeferredTaxScheduleRow; temporary: readonly AdjustmentRow[]; rate: number; index?: TemporaryLinkIndex<AdjustmentRow> }) {
  const [open, setOpen] = useState(false);
  const check = consistencyCheck(row, temporary, rate, index);
  const description = (typeof row.description === 'string' && row.description) || '(untitled row)';
  return (
    <>
      <tr>
        <td>{description}</td>
        <td>
          {check.linkedLabel}
          {check.members.length > 1 && (
            <>
              {' '}
              <button type="button" className="tax-link-button" aria-expanded={open} onClick={() => setOpen((was) => !was)}>
                Net of {check.members.length} linked lines
              </button>
            </>
          )}
        </td>
        <td className="tax-num tax-figure">{formatMoney(check.tempAmount)}</td>
        <td className="tax-num tax-figure">{formatMoney(check.balanceMove)}</td>
        <td>
          <span className={`tax-chip-status ${check.agrees ? 'tax-chip-good' : 'tax-chip-review'}`}>{check.agrees ? 'Agrees' : 'Review'}</span>
          {check.hint && <p className="tax-warn-text tax-small">{check.hint}</p>}
        </td>
      </tr>
      {open &&
        check.members.map((member, index) => (
          <tr key={`${member.id ?? index}`} className="tax-explain">
            <td />
            <td>{(typeof member.description === 'string' && member.description) || '(untitled difference)'}</td>
            <td className="tax-num tax-figure">{formatMoney(member.amount)}</td>
            <td colSpan={2} />
          </tr>
        ))}
    </>
  );
}

// Memoised: a change of one schedule row checks that row again, not every linked row.
export const ConsistencyCheckRow = memo(ConsistencyCheckRowView);

export function ConsistencyCheckTable({ rows, temporary, rate }: { rows: readonly DeferredTaxScheduleRow[]; temporary: readonly AdjustmentRow[]; rate: number }) {
  const index = useMemo(() => indexTemporaryRows(temporary), [temporary]);
  // Fixed column widths: with every linked row listed, a table that sized its columns to
  // their contents would measure every cell again whenever one description changes.
  return (
    <table className="tax-table tax-table-fixed">
      <colgroup>
        <col style={{ width: '26%' }} />
        <col style={{ width: '30%' }} />
        <col style={{ width: '14%' }} />
        <col style={{ width: '14%' }} />
        <col style={{ width: '16%' }} />
      </colgroup>
      <thead>
        <tr>
          <th scope="col">Deferred tax row</th>
          <th scope="col">Linked temporary difference</th>
          <th scope="col" className="tax-num">Temp diff amount (R)</th>
          <th scope="col" className="tax-num">DT movement (R)</th>
          <th scope="col">Match?</th>
        </tr>
      </thead>
      <tbody>
        {rows.map((row, at) => (
          <ConsistencyCheckRow key={typeof row.id === 'string' ? row.id : at} row={row} temporary={temporary} rate={rate} index={index} />
        ))}
      </tbody>
    </table>
  );
}
