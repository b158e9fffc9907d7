// The effective issue and direct-fill history of a machine or an activity. All history of
// a busy machine holds hundreds of issues: only the rows near the view are drawn (every
// row when printed), and Tab walks on from a row's last link to the next row that has
// one, drawn or not.
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import type { Navigate } from '../../lib/pages.ts';
import type { RegisterIssueRow } from './registerAnalytics.ts';
import { shortLitres } from './RegisterDisplay.tsx';

const words = (text: string) => text.replace(/_/g, ' ');
// A row's height before it is drawn and measured.
const ROW_HEIGHT = 100;
const rowHeight = () => ROW_HEIGHT;

interface Shown {
  showAssetLink?: boolean;
  showActivityLink?: boolean;
}

// The links a row holds.
function linksOf(r: RegisterIssueRow, { showAssetLink, showActivityLink }: Shown) {
  return {
    asset: Boolean(showAssetLink && r.assetId),
    activity: Boolean(showActivityLink && r.activityId),
    review: r.reviewStatus !== 'outside_selected_period',
    capture: Boolean(r.sheetId && r.sheetReference !== 'Direct fill'),
  };
}

export function IssueHistoryTable({ rows, navigate, showAssetLink, showActivityLink }: {
  rows: readonly RegisterIssueRow[]; navigate: Navigate; showAssetLink?: boolean; showActivityLink?: boolean;
}) {
  const shown = { showAssetLink, showActivityLink };
  const stops = (row: number) => rows[row] !== undefined && Object.values(linksOf(rows[row], shown)).some(Boolean);
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: rows.length, estimateSize: rowHeight, stops });
  if (rows.length === 0) return <p className="text-sm text-muted">No effective posted issues or direct fills in this scope.</p>;
  const headings = ['Date', 'Litres', 'Source', ...(showAssetLink ? ['Asset'] : []), ...(showActivityLink ? ['Activity'] : []),
    'Location / operator', 'Meter', 'Reference', 'System / review', 'Eligible', 'Non-eligible', 'Actions', 'Movement ID'];
  return (
    // Scrolls sideways only: the page scrolls it up and down.
    <div ref={wrap} className="overflow-x-auto overflow-y-hidden" {...handlers}>
      <table ref={body} className="w-full text-sm">
        <caption className="sr-only">Effective issue and direct-fill history</caption>
        <thead>
          <tr>{headings.map((h) => <th key={h} className="th">{h}</th>)}</tr>
        </thead>
        <tbody>
          {windowed.slices.map((slice) => {
            if (slice.kind === 'gap') return <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}><td colSpan={headings.length} /></tr>;
            const r = rows[slice.index]!;
            const links = linksOf(r, shown);
            return (
              <tr key={r.movementId} data-index={slice.index} data-row={slice.index} ref={windowed.measure}>
                <td className="td">{r.date}</td>
                <td className="td">{shortLitres(r.litresMl)}</td>
                <td className="td">{r.sourceLabel}</td>
                {showAssetLink ? (
                  <td className="td">{links.asset ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('assets', { assetId: r.assetId! })}>{`${r.assetCode} — ${r.assetName}`}</button> : 'Unknown asset'}</td>
                ) : null}
                {showActivityLink ? (
                  <td className="td">
                    {links.activity
                      ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('activities', { activityId: r.activityId! })}>{`${r.activityCode} — ${r.activityName}`}</button>
                      : `${r.activityCode} — ${r.activityName}`}
                  </td>
                ) : null}
                <td className="td">{`${r.locationCode} — ${r.locationLabel}`}<div className="text-xs text-muted">{`${r.operatorCode} — ${r.operatorLabel}`}</div></td>
                <td className="td">{r.meterReading ?? 'Not captured'}</td>
                <td className="td">{r.sheetReference}{r.purchaseReference ? <div className="text-xs text-muted">{r.purchaseReference}</div> : null}</td>
                <td className="td">{words(r.systemBucket)}<div className="text-xs text-muted">{words(r.reviewStatus)}{r.reviewDecision ? ` · ${r.reviewDecision}` : ''}</div></td>
                <td className="td">{shortLitres(r.eligibleMl)}</td>
                <td className="td">{shortLitres(r.nonEligibleMl)}</td>
                <td className="td">
                  <div className="flex flex-col gap-1">
                    {links.review ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('eligibility', { movementId: r.movementId })}>Eligibility review</button> : null}
                    {links.capture ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('capture', { sheetId: r.sheetId! })}>Weekly capture</button> : null}
                  </div>
                </td>
                <td className="td text-xs text-muted">{r.movementId}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
