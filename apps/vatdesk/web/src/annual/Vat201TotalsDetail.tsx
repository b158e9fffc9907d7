// How the annual screen's VAT201 totals were added: every total of the year with its
// provenance, whether it is one imported box or a combination, the formula and the
// amount, or why the amount is unavailable. A blank box is never shown as zero.
import { ANNUAL_TOTAL_ROWS } from '../engine/annualTotalRows.ts';
import type { AnnualVat201Total, AnnualVat201Totals } from '../engine/annualTotals.ts';
import { formatAnnualAmount } from './annualTexts.ts';

const SALES_KEYS: ReadonlyArray<keyof AnnualVat201Totals> = [
  'standardRateOrdinaryInclusive',
  'standardRateCapitalInclusive',
  'standardRateInclusiveTotal',
  'standardRateOrdinaryExclusive',
  'standardRateCapitalExclusive',
  'standardRateExclusiveTotal',
  'zeroRatedExcludingExports',
  'zeroRatedExports',
  'zeroRatedTotal',
  'exemptAndNonSupplies',
  'declaredSalesAndNonSuppliesBasis',
];

const TABLES = [
  {
    id: 'annual-totals-sales',
    title: 'Sales and supplies',
    text: 'Direct declaration values and transparent combinations; no VAT rate is assumed.',
    rows: ANNUAL_TOTAL_ROWS.filter(([key]) => SALES_KEYS.includes(key)),
  },
  {
    id: 'annual-totals-vat',
    title: 'Output, input and net VAT',
    text: 'Direct Boxes 13, 19, 20, 25 and 38 remain visibly distinct from category calculations.',
    rows: ANNUAL_TOTAL_ROWS.filter(([key]) => !SALES_KEYS.includes(key)),
  },
];

/** Why a total has no amount: the periods whose box is blank, or no imported value at all. */
export function unavailableReason(total: AnnualVat201Total): string {
  return total.missingValuePeriodCodes.length > 0
    ? `Blank source value in ${total.missingValuePeriodCodes.join(', ')}. No zero has been assumed.`
    : 'No supported imported source values are available. No zero has been assumed.';
}

/** "Calculated VAT201 basis — Box 1 − Box 4" reads as its kind of source and its formula. */
function splitProvenance(provenance: string): { detail: string; formula: string } {
  const at = provenance.indexOf(' — ');
  return at < 0 ? { detail: provenance, formula: '' } : { detail: provenance.slice(0, at), formula: provenance.slice(at + 3) };
}

export function Vat201TotalsDetail({ totals }: { totals: AnnualVat201Totals }) {
  return (
    <details className="vat-section" data-testid="annual-totals-detail">
      <summary>See how Tolvar added the VAT201 boxes</summary>
      <p className="vat-eyebrow">Calculation detail</p>
      <h3>VAT201 totals used on this page</h3>
      <p className="vat-muted">
        Tolvar adds the active monthly VAT201 values. A blank box stays unavailable and is never guessed as zero. Replacing a monthly source automatically
        recalculates these totals.
      </p>
      {TABLES.map((table) => (
        <div key={table.id}>
          <h4 id={table.id}>{table.title}</h4>
          <p className="vat-muted vat-small">{table.text}</p>
          <table className="vat-table" aria-labelledby={table.id}>
            <thead>
              <tr>
                {['Annual VAT201 amount', 'Source', 'Amount'].map((heading) => (
                  <th key={heading} scope="col">
                    {heading}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {table.rows.map(([key, label, provenance]) => {
                const total = totals[key];
                const { detail, formula } = splitProvenance(provenance);
                const direct = total.source === 'direct';
                return (
                  <tr key={key} data-total={key}>
                    <th scope="row">
                      {label}
                      <span className="block font-normal vat-muted vat-small">
                        {detail}
                      </span>
                    </th>
                    <td>
                      <span className={`vat-badge vat-badge--${direct ? 'done' : 'neutral'}`}>{direct ? 'Directly imported' : 'Calculated'}</span>
                      <span className="block vat-small">
                        {formula}
                      </span>
                    </td>
                    {total.value === null ? (
                      <td className="vat-num vat-text-warn">
                        {formatAnnualAmount(null)}
                        <span className="block vat-small">
                          {unavailableReason(total)}
                        </span>
                      </td>
                    ) : (
                      <td className="vat-num vat-mono">{formatAnnualAmount(total.value)}</td>
                    )}
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      ))}
    </details>
  );
}
