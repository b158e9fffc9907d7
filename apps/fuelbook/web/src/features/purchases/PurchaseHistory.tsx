// The purchase history: every invoice, newest first, with reversal by ledger voids. A
// year holds thousands of invoices and garage slips: only the rows near the view are
// drawn (every row when printed), and Tab walks on from one row's Reverse button to the
// next row that has one, drawn or not.
import { useMemo, useState } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import { formatLitres, formatRand, mlToLitres, newId, now } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { DESTINATION_LABEL, purchaseHistory, purchaseLedgerState, reversePurchase } from './purchaseEntry.ts';

const STATE_CLASS = { 'No lines': 'status status-warn', Posted: 'status status-ok', Reversed: 'status status-muted' } as const;
const COLUMNS = ['Date', 'Supplier', 'Invoice', 'Litres', 'Incl. VAT', 'Where it went', 'Ledger'];
// A row's height before it is drawn and measured.
const ROW_HEIGHT = 58;
const rowHeight = () => ROW_HEIGHT;

export function PurchaseHistory() {
  const { doc, updateDoc } = useDocument();
  const [error, setError] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const reverse = (id: string, invoice: string) => {
    setError(null);
    setMessage(null);
    if (!window.confirm(`Reverse invoice ${invoice}? Ledger lines stay on file as voided. Nothing is hard-deleted.`)) return;
    const at = now();
    // Reversal ids are drawn once, so the change applied to the latest document matches this preview.
    const ids: string[] = [];
    const createId = (prefix: string) => {
      const id = newId(prefix);
      ids.push(id);
      return id;
    };
    const preview = reversePurchase(doc, id, { now: at, createId });
    if (!preview.ok) {
      setError(preview.error);
      return;
    }
    updateDoc((latest) => {
      let next = 0;
      const result = reversePurchase(latest, id, { now: at, createId: (prefix) => ids[next++] ?? newId(prefix) });
      return result.ok ? result.doc : latest;
    });
    setMessage(`Reversed invoice ${invoice}. Original lines are voided with matching reversals.`);
  };
  const rows = useMemo(() => purchaseHistory(doc.purchases), [doc.purchases]);
  // Only a posted invoice has a button (Reverse).
  const stops = (row: number) => rows[row] !== undefined && purchaseLedgerState(rows[row], doc) === 'Posted';
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: rows.length, estimateSize: rowHeight, stops });
  return (
    <section className="space-y-3 border border-line bg-surface p-4" data-guide-target="purchase-history" aria-labelledby="purchase-history-heading">
      <h2 id="purchase-history-heading" className="text-lg font-semibold text-ink">Purchases</h2>
      <p className="text-sm text-muted">Reverse a mistaken invoice with ledger voids. Do not delete posted litre lines.</p>
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      {message ? <p role="status" className="text-sm text-muted">{message}</p> : null}
      {rows.length === 0 ? <p className="text-sm text-muted">No purchases recorded yet.</p> : (
        <div ref={wrap} {...handlers}>
          <table ref={body} className="w-full text-sm">
            <thead>
              <tr>
                {COLUMNS.map((h) => <th key={h} className="th">{h}</th>)}
                <th className="th"><span className="sr-only">Actions</span></th>
              </tr>
            </thead>
            <tbody>
              {windowed.slices.map((slice) => {
                if (slice.kind === 'gap') {
                  return <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}><td colSpan={COLUMNS.length + 1} /></tr>;
                }
                const p = rows[slice.index]!;
                const state = purchaseLedgerState(p, doc);
                return (
                  <tr key={p.id} data-purchase-id={p.id} data-index={slice.index} data-row={slice.index} ref={windowed.measure}>
                    <td className="td">{p.date}</td>
                    <td className="td">{p.supplier}</td>
                    <td className="td">{p.invoiceNumber}</td>
                    <td className="td">{formatLitres(mlToLitres(p.litresMl))}</td>
                    <td className="td">{formatRand(p.amountInclVat)}</td>
                    <td className="td" data-guide-target="purchase-history-destination" data-guide-record-id={p.id}>{DESTINATION_LABEL[p.destinationKind] ?? p.destinationKind}</td>
                    <td className="td"><span className={STATE_CLASS[state]}>{state}</span></td>
                    <td className="td">
                      {state === 'Posted' ? <button type="button" className="btn-secondary" onClick={() => reverse(p.id, p.invoiceNumber)}>Reverse</button> : null}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
    </section>
  );
}
