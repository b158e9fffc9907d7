// Each import warning of a period as targeted help: what could not be read, how to clear
// it, and, once a source-linked override clears it, who recorded what and when.
import type { VatPeriod } from '../store/records.ts';
import { vat201BoxLabel, vat201BoxTitle } from '../vat201/boxes.ts';
import { listImportReviewItems, type ImportReviewItem } from '../engine/importReview.ts';
import { formatAmount, formatLocalDateTime } from '../lib/format.ts';

function ItemBody({ item }: { item: ImportReviewItem }) {
  if (item.boxCode === null) {
    return (
      <p>
        The VAT201 was imported, but this source item still needs review. Other extracted values remain available unless their own field is
        shown as blank.
      </p>
    );
  }
  const resolution = item.resolution;
  if (resolution !== null) {
    const actor = typeof resolution.actionBy === 'string' && resolution.actionBy !== '' ? resolution.actionBy : 'Local user';
    const time = formatLocalDateTime(resolution.changedAt, String(resolution.changedAt ?? ''));
    return (
      <p>
        Reviewed. A manual value of R {formatAmount(resolution.currentValue)} was recorded by {actor} on {time}. The original blank or
        unreadable source evidence remains in source history.
      </p>
    );
  }
  const box14 = item.boxCode === '14';
  return (
    <>
      <p>
        Tolvar could not read a value for {vat201BoxLabel(item.boxCode)}. The source may be blank, or its extracted text may be unreadable.
        Other VAT201 values remain available where they were read successfully.
      </p>
      {box14 && <p>Total input tax (Box 19) and VAT payable or refundable (Box 20) are imported independently and remain usable where present.</p>}
      <p>
        Check the source VAT201, then enter the value shown using Manual override below. A valid correction resolves this item without replacing
        the original source evidence.
      </p>
      {box14 && <p className="vat-muted">There is no confirmed-blank action in this slice. Do not enter zero unless the source VAT201 shows zero.</p>}
    </>
  );
}

export function Vat201ImportReviewPanel({ period }: { period: VatPeriod }) {
  const items = listImportReviewItems(period);
  if (items.length === 0) return null;
  return (
    <section className="vat-import-review" aria-label="VAT201 import review">
      <h3>VAT201 import review</h3>
      <p>These items concern source extraction. They do not discard VAT figures that were read successfully.</p>
      <ul>
        {items.map((item) => (
          <li key={item.id} className={item.resolved ? 'vat-review-item vat-review-item--resolved' : 'vat-review-item vat-review-item--open'}>
            <div className="vat-review-item-head">
              <strong>{item.boxCode === null ? 'VAT201 import review item' : vat201BoxTitle(item.boxCode)}</strong>
              <span className={`vat-badge vat-badge--${item.resolved ? 'done' : 'attention'}`}>{item.resolved ? 'Resolved' : 'Review required'}</span>
            </div>
            <ItemBody item={item} />
            <p className="vat-muted">Source evidence: {item.warning}</p>
          </li>
        ))}
      </ul>
    </section>
  );
}
