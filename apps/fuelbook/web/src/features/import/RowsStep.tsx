// "Check the rows": the sheet's capture rows with a flag under every cell that needs a
// human look, the voided rows that still need their re-entry named, and on request the
// field-by-field review of every recognised value.
import { useState } from 'react';
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { readDateText } from '@tolvar/web/dateText.ts';
import { voidedRowsNeedingReplacement } from '../../lib/model/captureRows.ts';
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import type { WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import { FieldReviewPanel, type FieldReviewActions } from './FieldReviewPanel.tsx';
import { rowFlags, twoDigits, type FlaggedCell } from './reviewItems.ts';
import type { SourceCrops } from './useSourceCrops.ts';

export interface RowEdits {
  updateRow(rowId: string, patch: Partial<CaptureRow>): void;
}

interface RowsStepProps extends RowEdits {
  doc: DieselDocument;
  rows: CaptureRow[];
  run: WeeklyPdfImport | undefined;
  review: FieldReviewActions;
  crops?: SourceCrops;
  onBack(): void;
  onContinue(): void;
}

const COLUMNS: [FlaggedCell, string][] = [['date', 'Date'], ['assetCode', 'Asset'], ['litres', 'Litres'], ['activityCode', 'Activity'], ['operatorCode', 'Operator']];

export function RowsStep({ doc, rows, run, review, crops, updateRow, onBack, onContinue }: RowsStepProps) {
  const [lineByLine, setLineByLine] = useState(false);
  const flags = new Map(rows.map((r) => [r.id, rowFlags(r, run, doc)]));
  const flagged = rows.filter((r) => Object.keys(flags.get(r.id) ?? {}).length > 0).length;
  const needs = voidedRowsNeedingReplacement(rows);
  return (
    <section className="space-y-4" aria-label="Check the rows">
      <p className="text-sm">
        Every cell is editable and writes to the same capture grid.{' '}
        {flagged === 0
          ? 'No rows are flagged.'
          : `${flagged} ${flagged === 1 ? 'row is' : 'rows are'} flagged — the reader was unsure, a value is blank, or a code is not in the register.`}
      </p>
      <button type="button" className="btn-secondary" aria-expanded={lineByLine} onClick={() => setLineByLine((v) => !v)}>
        {lineByLine ? 'Hide line-by-line review' : 'Review line by line'}
      </button>
      {lineByLine && run ? <FieldReviewPanel run={run} actions={review} crops={crops} /> : null}
      {rows.length === 0 ? (
        <p className="text-sm text-muted">No draft rows exist yet for this sheet.</p>
      ) : (
        <table className="w-full text-sm">
          <thead>
            <tr>
              <th className="th">Row</th>
              {COLUMNS.map(([, label]) => <th key={label} className="th">{label}</th>)}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => (
              <tr key={row.id} data-row-number={row.rowNumber}>
                <td className="td font-mono">{twoDigits(row.rowNumber)}{row.voided ? <span className="badge badge-red ml-2">VOID</span> : null}</td>
                {COLUMNS.map(([field, label]) => (
                  <td key={field} className="td align-top">
                    <RowCell row={row} field={field} label={`Row ${twoDigits(row.rowNumber)} ${label}`} updateRow={updateRow} />
                    {flags.get(row.id)?.[field] ? <p className="mt-1 text-xs text-amber-800">{flags.get(row.id)![field]}</p> : null}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {needs.length > 0 ? <ReplacementPanel rows={rows} needs={needs} updateRow={updateRow} /> : null}
      <div className="flex gap-2">
        <button type="button" className="btn-secondary" onClick={onBack}>Back</button>
        <button type="button" className="btn-primary" onClick={onContinue}>Continue — reconcile to the paper</button>
      </div>
    </section>
  );
}

// Cells show what an accountant types: dates day first, litres with a decimal comma.
function shown(row: CaptureRow, field: FlaggedCell): string {
  if (field === 'litres') return row.litres > 0 ? String(row.litres).replace('.', ',') : '';
  if (field === 'date') {
    const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(row.date ?? '');
    return m ? `${m[3]}/${m[2]}/${m[1]}` : (row.date ?? '');
  }
  return String(row[field] ?? '');
}

// One grid cell: typed freely, written to the capture row when the cell is left or Enter
// is pressed. A date or litres the reader cannot read stays in the box and is not written.
function RowCell({ row, field, label, updateRow }: { row: CaptureRow; field: FlaggedCell; label: string } & RowEdits) {
  const stored = shown(row, field);
  const [text, setText] = useState<string | null>(null);
  const [refused, setRefused] = useState(false);
  if (row.voided) return <span className="text-muted">{stored || '—'}</span>;
  const commit = () => {
    if (text === null) return;
    const typed = text.trim();
    let patch: Partial<CaptureRow> | null = null;
    if (field === 'date') {
      const read = readDateText(typed);
      patch = read.kind === 'date' ? { date: read.date } : read.kind === 'blank' ? { date: '' } : null;
    } else if (field === 'litres') {
      const read = readAmountText(typed, { negatives: false, brackets: false, max: 10_000_000 });
      patch = read.kind === 'value' ? { litres: read.value } : read.kind === 'blank' ? { litres: 0 } : null;
    } else {
      patch = { [field]: typed.toUpperCase() } as Partial<CaptureRow>;
    }
    setRefused(patch === null);
    if (patch === null) return;
    setText(null);
    if (shown({ ...row, ...patch }, field) !== stored) updateRow(row.id, patch);
  };
  return (
    <input
      className="input w-full"
      aria-label={label}
      aria-invalid={refused || undefined}
      value={text ?? stored}
      inputMode={field === 'litres' ? 'decimal' : undefined}
      placeholder={field === 'date' ? 'DD/MM/YYYY' : undefined}
      onChange={(e) => setText(e.target.value)}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter') commit();
      }}
    />
  );
}

function ReplacementPanel({ rows, needs, updateRow }: { rows: CaptureRow[]; needs: ReturnType<typeof voidedRowsNeedingReplacement> } & RowEdits) {
  return (
    <div className="card space-y-2" role="group" aria-label="Voided rows">
      <h3 className="text-base font-semibold">{needs.length === 1 ? 'A voided row needs its correction named' : 'Voided rows need their corrections named'}</h3>
      <p className="text-sm">
        The sheet says to void the row and re-enter the issue below. Handwriting does not tell us reliably which row that was, and guessing
        would put a correction in the audit trail that nobody wrote — so please point at it.
      </p>
      {needs.map((need) => (
        <label key={need.voidedRowId} className="flex items-center gap-2 text-sm">
          {`Row ${twoDigits(need.voidedRowNumber)} is voided. Replaced by`}
          <select
            className="input"
            value=""
            onChange={(e) => {
              const chosen = rows.find((r) => r.rowNumber === Number(e.target.value) && !r.voided);
              if (chosen) updateRow(chosen.id, { replacesRowId: need.voidedRowId });
            }}
          >
            <option value="">Choose a row…</option>
            {need.candidateRowNumbers.map((n) => <option key={n} value={n}>{`Row ${twoDigits(n)}`}</option>)}
          </select>
        </label>
      ))}
      <p className="text-sm text-muted">If the issue was never re-entered, leave this alone — a void does not have to have a replacement.</p>
    </div>
  );
}
