// The disclosures tab: the agreement to the reconciliation and the compiled notes.
import { formatMoney, formatPercentage } from '../../engine/moneyText.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

const NOTE_TARGETS: Record<string, string> = {
  'Income tax expense': 'tax-disclosure-note',
  'Deferred tax': 'tax-disclosure-deferred',
  'Effective tax rate': 'tax-disclosure-effective-rate',
};

export function TaxDisclosuresPage() {
  const { disclosure } = useTaxWorkbook().compiledOutput;
  return (
    <div className="tax-page">
      <section className="tax-panel" data-guide-target="tax-disclosures">
        <h2 className="tax-heading">Tax disclosures</h2>
        <p className="tax-subline">Derived note wording and tables. Totals are checked against the tax rate reconciliation.</p>
        {disclosure.agreesToReconciliation ? (
          <p className="tax-good">Disclosure total tax expense agrees to the reconciliation.</p>
        ) : (
          <p className="tax-warn-text">Disclosure does not agree to reconciliation (difference {formatMoney(disclosure.reconDifference)}).</p>
        )}
      </section>
      {disclosure.notes.map((note) => (
        <section key={note.title} className="tax-panel" data-guide-target={NOTE_TARGETS[note.title]} aria-label={note.title}>
          <h3 className="tax-panel-title">{note.title}</h3>
          {note.paragraphs.map((paragraph, index) => (
            <p key={index}>{paragraph}</p>
          ))}
          {note.rows.length > 0 && (
            <table className="tax-table">
              <thead>
                <tr>
                  <th scope="col">Description</th>
                  <th scope="col" className="num">
                    Amount
                  </th>
                </tr>
              </thead>
              <tbody>
                {note.rows.map((row, index) => (
                  <tr key={index}>
                    <td>{row.label}</td>
                    <td className="num">{row.label === 'Effective tax rate (%)' ? formatPercentage(row.amount) : formatMoney(row.amount)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          )}
        </section>
      ))}
    </div>
  );
}
