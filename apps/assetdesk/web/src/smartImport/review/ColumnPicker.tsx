// "Change mapping": the user picks the column a field of a sheet should be read from.
// Every column is ranked for the field, the recommended one is chosen at first, and a
// column that can never be a useful life is offered disabled with its reason.
import { useMemo, useState } from 'react';
import * as XLSX from 'xlsx';
import { rankColumns, type DataShape } from '../rankColumns.ts';
import type { StagedRow } from '../stagedRow.ts';

export interface PickerField {
  field: string;
  label: string;
}

export interface ColumnPickerProps {
  sheetName: string;
  /** The sheet's header texts in column order. */
  headers: readonly string[];
  /** The sheet's staged rows; their cells give the samples. */
  rows: readonly StagedRow[];
  fields: readonly PickerField[];
  initialField: string;
  onApply(field: string, columnIndex: number): void;
}

const SHAPE_LABELS: Readonly<Record<DataShape, string>> = {
  mostly_blank: 'Mostly blank', mostly_dates: 'Mostly dates', mostly_numeric: 'Mostly numbers', mixed: 'Mixed', mostly_text: 'Mostly text',
};

/** What Tolvar reads a column as: the field's label when it is offered, else its key in words. */
const readAs = (inferred: string, fields: readonly PickerField[]) =>
  fields.find((option) => option.field === inferred)?.label ?? inferred.replace(/([A-Z])/g, ' $1').toLowerCase();

export const columnName = (columnIndex: number): string => `Column ${columnIndex + 1} (${XLSX.utils.encode_col(columnIndex)})`;

export function ColumnPicker({ sheetName, headers, rows, fields, initialField, onApply }: ColumnPickerProps) {
  const [field, setField] = useState(initialField);
  const cells = useMemo(() => rows.filter((row) => row.rowType === 'asset').map((row) => headers.map((header) => row.rawRow[header])), [rows, headers]);
  const ranked = useMemo(() => rankColumns(cells, headers, field), [cells, headers, field]);
  const recommended = ranked.find((column) => column.recommended && column.refusal === null)?.columnIndex ?? null;
  const [picked, setPicked] = useState<{ field: string; column: number | null }>({ field, column: recommended });
  const column = picked.field === field ? picked.column : recommended;
  const label = fields.find((option) => option.field === field)?.label ?? field;

  return (
    <section className="space-y-3" aria-label="Change mapping" data-testid="column-picker">
      <label className="block max-w-sm">
        <span className="adk-label">Field to fix</span>
        <select className="adk-input" value={field} onChange={(event) => setField(event.target.value)}>
          {fields.map((option) => <option key={option.field} value={option.field}>{option.label}</option>)}
        </select>
      </label>
      <div className="max-h-80 overflow-auto">
        <table className="adk-table">
          <thead>
            <tr>
              {['Select', 'Column', 'Header', 'Sample values', 'Data shape', 'Tolvar thinks'].map((header) => <th key={header}>{header}</th>)}
            </tr>
          </thead>
          <tbody>
            {ranked.map((candidate) => {
              const refused = candidate.refusal !== null;
              return (
                <tr key={candidate.columnIndex}>
                  <td>
                    <input type="radio" name={`column-for-${field}`} checked={column === candidate.columnIndex} disabled={refused}
                      aria-label={`${columnName(candidate.columnIndex)} ${candidate.header}`}
                      onChange={() => setPicked({ field, column: candidate.columnIndex })} />
                  </td>
                  <td className="adk-mono">{columnName(candidate.columnIndex)}</td>
                  <td>{candidate.header}</td>
                  <td>{candidate.samples.join(' · ')}</td>
                  <td>{SHAPE_LABELS[candidate.shape]}</td>
                  <td>
                    {refused ? <span className="font-semibold text-red-700">Cannot be used — {candidate.refusal}</span>
                      : candidate.recommended ? 'Recommended' : candidate.inferredField === 'unknown' ? '-' : readAs(candidate.inferredField, fields)}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
      <button type="button" className="adk-btn-primary" disabled={column === null} onClick={() => column !== null && onApply(field, column)}>
        {column === null ? `Choose a column for ${label}` : `Use ${columnName(column)} as ${label} for ${sheetName}`}
      </button>
    </section>
  );
}
