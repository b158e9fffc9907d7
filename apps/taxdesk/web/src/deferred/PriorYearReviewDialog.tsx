// The optional comparison of the schedule's opening balances with the signed
// prior-year financial statements. Entries are written to the workbook at once.
import { figureOf, type PriorYearReviewRow } from '../engine/workbook.ts';
import { FullWindowDialog } from '../components/FullWindowDialog.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { formatMoney } from '../engine/moneyText.ts';
import { PRIOR_YEAR_STATUS_TEXT, priorYearDifference, priorYearReviewStatus } from './priorYearReview.ts';

export interface PriorYearReviewDialogProps {
  rows: readonly PriorYearReviewRow[];
  onChange: (id: string, change: Partial<PriorYearReviewRow>) => void;
  onClose: () => void;
}

const STATUS_CLASS = { agrees: 'tax-chip-good', investigate: 'tax-chip-review', incomplete: 'tax-chip-muted' } as const;

export function PriorYearReviewDialog({ rows, onChange, onClose }: PriorYearReviewDialogProps) {
  const firstOf = new Map<string, string>();
  for (const row of rows) {
    const status = priorYearReviewStatus(row);
    if (!firstOf.has(status) && typeof row.id === 'string') firstOf.set(status, row.id);
  }
  const sum = (pick: (row: PriorYearReviewRow) => number) => rows.reduce((total, row) => total + pick(row), 0);
  return (
    <FullWindowDialog
      title="Prior-year deferred tax balance review"
      targetId="tax-prior-year-review"
      closeLabel="Close review"
      onClose={onClose}
      intro={<p className="tax-muted">Compare schedule opening balances with the signed prior-year AFS. This optional comparison does not feed the tax calculation.</p>}
    >
      {rows.length === 0 ? (
        <p className="tax-muted">Add deferred-tax schedule rows first. This review mirrors those rows and does not create separate calculation items.</p>
      ) : (
        <table className="tax-table">
          <thead>
            <tr>
              <th scope="col">Deferred item</th>
              <th scope="col" className="tax-num">Opening per schedule (R)</th>
              <th scope="col" className="tax-num">Signed prior-year AFS (R)</th>
              <th scope="col" className="tax-num">Difference (R)</th>
              <th scope="col">Status</th>
              <th scope="col">Reference / explanation</th>
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const id = typeof row.id === 'string' ? row.id : '';
              const status = priorYearReviewStatus(row);
              return (
                <tr key={id} data-guide-target={firstOf.get(status) === id ? `tax-prior-year-${status}` : undefined}>
                  <td>{row.item}</td>
                  <td className="tax-num tax-figure">{formatMoney(figureOf(row.priorPerSchedule))}</td>
                  <td className="tax-num">
                    <AmountInput value={figureOf(row.priorPerFS)} ariaLabel={`Signed prior-year AFS for ${row.item}`} onCommit={(value) => onChange(id, { priorPerFS: value })} />
                  </td>
                  <td className="tax-num tax-figure">{formatMoney(priorYearDifference(row))}</td>
                  <td>
                    <span className={`tax-chip-status ${STATUS_CLASS[status]}`}>{PRIOR_YEAR_STATUS_TEXT[status]}</span>
                  </td>
                  <td>
                    <input
                      type="text"
                      className="tax-text-input"
                      placeholder="e.g. signed AFS note 8"
                      aria-label={`Reference for ${row.item}`}
                      value={typeof row.source === 'string' ? row.source : ''}
                      onChange={(event) => onChange(id, { source: event.target.value })}
                    />
                  </td>
                </tr>
              );
            })}
          </tbody>
          <tfoot>
            <tr>
              <th scope="row">Total</th>
              <td className="tax-num tax-figure">{formatMoney(sum((row) => figureOf(row.priorPerSchedule)))}</td>
              <td className="tax-num tax-figure">{formatMoney(sum((row) => figureOf(row.priorPerFS)))}</td>
              <td className="tax-num tax-figure">{formatMoney(sum(priorYearDifference))}</td>
              <td colSpan={2} />
            </tr>
          </tfoot>
        </table>
      )}
    </FullWindowDialog>
  );
}
