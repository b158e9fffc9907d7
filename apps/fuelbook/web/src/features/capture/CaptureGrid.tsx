// The manual capture grid of one sheet: a line per paper row with date, time, asset,
// litres, meter, operator, activity, field or block and the void/replace correction.
// Every edit hands the whole new draft to the screen; the issues of the last validation
// mark their cells and are listed under their row.
import type { ClipboardEvent } from 'react';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import type { Activity, CaptureRow, DieselDocument, Operator } from '../../lib/model/document.ts';
import { setCaptureRowVoided } from '../../lib/model/captureRows.ts';
import type { CaptureIssue } from '../../lib/capture/validation.ts';
import { AssetCell } from './AssetCell.tsx';
import { NumberCell } from './NumberCell.tsx';
import './capture.css';
import type { ImportBadgeOf } from './importBadges.ts';
import { addCaptureRow, cellOfIssue, changeRowAsset, replacementChoices, type CaptureCell, type Choice } from './captureDraft.ts';

export interface CaptureGridProps {
  doc: DieselDocument;
  sheetId: string;
  rows: readonly CaptureRow[];
  issues: readonly CaptureIssue[];
  readOnly: boolean;
  onChange(rows: CaptureRow[]): void;
  onPasteText(text: string): void;
  importBadge?: ImportBadgeOf;
}

const MAX_LITRES = 10_000_000;
const MAX_METER = 100_000_000;

export const cellKey = (rowId: string, cell: CaptureCell) => `${rowId}:${cell === 'row' ? 'date' : cell}`;

/** Puts the keyboard on a cell of the grid, when it is there. */
export function focusCell(rowId: string, cell: CaptureCell): void {
  const element = document.querySelector<HTMLElement>(`[data-cell="${CSS.escape(cellKey(rowId, cell))}"]`);
  element?.scrollIntoView?.({ block: 'center' });
  element?.focus();
}

const norm = (code: string) => code.trim().toUpperCase();

function operatorChoices(operators: readonly Operator[], current: string): Choice[] {
  const active = operators.filter((o) => o.active);
  const choices: Choice[] = [{ value: '', label: 'Blank' }, ...active.map((o) => ({ value: o.code, label: `${o.code} · ${o.name}` }))];
  const code = current.trim();
  if (code && !active.some((o) => o.code === code)) {
    const match = operators.find((o) => norm(o.code) === norm(code));
    const label = match ? `${match.code} · ${match.name}${match.active ? ' (saved value)' : ' (inactive)'}` : `${code} · Not in operator register`;
    choices.push({ value: code, label });
  }
  return choices;
}

function activityChoices(activities: readonly Activity[], current: string): Choice[] {
  const active = activities.filter((a) => a.active);
  const suffix = (a: Activity) =>
    a.defaultEligibility === 'non_qualifying' ? ' (suggest 0%)' : a.defaultEligibility === 'review' ? ' (needs review)' : '';
  const choices: Choice[] = [{ value: '', label: 'Select…' }, ...active.map((a) => ({ value: a.code, label: `${a.code} · ${a.name}${suffix(a)}` }))];
  const code = current.trim();
  if (code && !choices.some((c) => c.value === code)) choices.push({ value: code, label: `${code} · Not in activity register` });
  return choices;
}

export function CaptureGrid({ doc, sheetId, rows, issues, readOnly, onChange, onPasteText, importBadge }: CaptureGridProps) {
  const change = (rowId: string, patch: Partial<CaptureRow>) => onChange(rows.map((r) => (r.id === rowId ? { ...r, ...patch } : r)));
  const badge = (rowId: string, cell: CaptureCell) => {
    const text = importBadge?.(rowId, cell);
    return text ? <span className="capture-import-badge" data-import-badge={cell}>{text}</span> : null;
  };
  const marked = (rowId: string, cell: CaptureCell) => issues.some((i) => i.rowId === rowId && cellOfIssue(i.code) === cell);

  const choiceCell = (row: CaptureRow, cell: 'operator' | 'activity', choices: Choice[], pick: (code: string) => void, onEnter?: () => void) => (
    <select
      className="input capture-cell"
      aria-label={`Row ${row.rowNumber} ${cell}`}
      aria-invalid={marked(row.id, cell) || undefined}
      data-cell={cellKey(row.id, cell)}
      value={cell === 'operator' ? row.operatorCode : row.activityCode}
      disabled={readOnly || row.voided}
      onChange={(e) => pick(e.target.value)}
      onKeyDown={(e) => {
        if (onEnter && e.key === 'Enter' && !e.shiftKey) {
          e.preventDefault();
          onEnter();
        }
      }}
    >
      {choices.map((c) => (
        <option key={c.value} value={c.value}>{c.label}</option>
      ))}
    </select>
  );

  // Enter moves down a column; on the last row it first adds a row.
  const moveDown = (index: number, cell: CaptureCell) => {
    const next = rows[index + 1];
    if (next) {
      focusCell(next.id, cell);
      return;
    }
    const grown = addCaptureRow(rows, sheetId);
    onChange(grown);
    const added = grown[grown.length - 1];
    requestAnimationFrame(() => focusCell(added.id, cell));
  };

  const onPaste = (event: ClipboardEvent<HTMLDivElement>) => {
    if (readOnly) return;
    const text = event.clipboardData.getData('text/plain');
    if (!/[\t\n]/.test(text)) return;
    event.preventDefault();
    onPasteText(text);
  };

  return (
    <div className="capture-grid overflow-x-auto" onPaste={onPaste} id="capture-grid" tabIndex={-1} data-guide-target="capture-grid">
      <table className="w-full text-sm">
        <thead>
          <tr>
            {['Row', 'Date', 'Time', 'Asset', 'Litres', 'Meter', 'Operator', 'Activity', 'Field / block', 'Correction'].map((h) => (
              <th key={h} className="th" scope="col">{h}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row, index) => {
            const n = row.rowNumber;
            const rowIssues = issues.filter((i) => i.rowId === row.id);
            const locked = readOnly || row.voided;
            return [
              <tr key={row.id} data-row-id={row.id} className={row.voided ? 'capture-row is-void' : 'capture-row'}>
                <td className="td font-semibold">{n}</td>
                <td className="td">
                  <LiveDateInput
                    className="input capture-cell"
                    aria-label={`Row ${n} date`}
                    aria-invalid={marked(row.id, 'date') || marked(row.id, 'row') || undefined}
                    data-cell={cellKey(row.id, 'date')}
                    fieldName="Date"
                    value={row.date}
                    disabled={locked}
                    onValueChange={(date) => change(row.id, { date })}
                  />
                  {badge(row.id, 'date')}
                </td>
                <td className="td">
                  <input
                    className="input capture-cell"
                    aria-label={`Row ${n} time`}
                    aria-invalid={marked(row.id, 'time') || undefined}
                    data-cell={cellKey(row.id, 'time')}
                    placeholder="HH:MM"
                    value={row.time ?? ''}
                    disabled={locked}
                    onChange={(e) => change(row.id, { time: e.target.value })}
                  />
                  {badge(row.id, 'time')}
                </td>
                <td className="td">
                  <AssetCell
                    value={row.assetCode}
                    assets={doc.assets}
                    label={`Row ${n} asset`}
                    cellKey={cellKey(row.id, 'asset')}
                    disabled={locked}
                    invalid={marked(row.id, 'asset')}
                    onChange={(code) => onChange(changeRowAsset(doc, rows, row.id, code))}
                  />
                  {badge(row.id, 'asset')}
                </td>
                <td className="td">
                  <NumberCell
                    value={row.litres}
                    blank={0}
                    max={MAX_LITRES}
                    label={`Row ${n} litres`}
                    cellKey={cellKey(row.id, 'litres')}
                    disabled={locked}
                    invalid={marked(row.id, 'litres')}
                    onCommit={(litres) => change(row.id, { litres: litres ?? 0 })}
                    onEnter={() => moveDown(index, 'litres')}
                  />
                  {badge(row.id, 'litres')}
                </td>
                <td className="td">
                  <NumberCell
                    value={row.meterReading}
                    blank={null}
                    max={MAX_METER}
                    label={`Row ${n} meter`}
                    cellKey={cellKey(row.id, 'meter')}
                    disabled={locked}
                    invalid={marked(row.id, 'meter')}
                    onCommit={(meterReading) => change(row.id, { meterReading })}
                  />
                  {badge(row.id, 'meter')}
                </td>
                <td className="td">
                  {choiceCell(row, 'operator', operatorChoices(doc.operators, row.operatorCode), (operatorCode) => change(row.id, { operatorCode }))}
                  {badge(row.id, 'operator')}
                </td>
                <td className="td">
                  {choiceCell(row, 'activity', activityChoices(doc.activities, row.activityCode), (activityCode) => change(row.id, { activityCode }), () =>
                    moveDown(index, 'date'),
                  )}
                  {badge(row.id, 'activity')}
                </td>
                <td className="td">
                  <input
                    className="input capture-cell"
                    aria-label={`Row ${n} field or block`}
                    data-cell={cellKey(row.id, 'location')}
                    value={row.locationCode}
                    disabled={locked}
                    onChange={(e) => change(row.id, { locationCode: e.target.value })}
                  />
                </td>
                <td className="td">
                  <div className="flex flex-wrap items-center gap-2">
                    <label className="flex items-center gap-1 whitespace-nowrap">
                      <input
                        type="checkbox"
                        aria-label={`Row ${n} void original`}
                        checked={row.voided}
                        disabled={readOnly}
                        onChange={(e) => onChange(setCaptureRowVoided(rows, row.id, e.target.checked))}
                      />
                      Void original
                    </label>
                    {row.voided ? (
                      <>
                        <span className="badge-red">VOID</span>
                        <input
                          className="input capture-cell w-20"
                          aria-label={`Row ${n} initials`}
                          placeholder="Initials"
                          aria-invalid={marked(row.id, 'correction') || undefined}
                          data-cell={cellKey(row.id, 'correction')}
                          value={row.voidInitials}
                          disabled={readOnly}
                          onChange={(e) => change(row.id, { voidInitials: e.target.value })}
                        />
                      </>
                    ) : (
                      <select
                        className="input capture-cell"
                        aria-label={`Row ${n} replaces`}
                        aria-invalid={marked(row.id, 'correction') || undefined}
                        data-cell={cellKey(row.id, 'correction')}
                        value={row.replacesRowId ?? ''}
                        disabled={readOnly}
                        onChange={(e) => change(row.id, { replacesRowId: e.target.value })}
                      >
                        {replacementChoices(rows, row).map((c) => (
                          <option key={c.value} value={c.value}>{c.label}</option>
                        ))}
                      </select>
                    )}
                  </div>
                  {badge(row.id, 'correction')}
                </td>
              </tr>,
              rowIssues.length > 0 ? (
                <tr key={`${row.id}-issues`} className="capture-row-issues">
                  <td />
                  <td className="td" colSpan={9}>
                    <ul>
                      {rowIssues.map((i, k) => (
                        <li key={k} className={i.severity === 'error' ? 'text-red-800' : 'text-amber-800'}>
                          {i.severity === 'error' ? 'Error:' : 'Warning:'} {i.message}
                        </li>
                      ))}
                    </ul>
                  </td>
                </tr>
              ) : null,
            ];
          })}
        </tbody>
      </table>
    </div>
  );
}
