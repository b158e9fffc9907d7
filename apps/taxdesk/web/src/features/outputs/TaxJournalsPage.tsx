// The journals tab: the compiled journals, read-only.
import { formatMoney } from '../../engine/moneyText.ts';
import { exportDate } from '../../lib/export/exportModel.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

export function TaxJournalsPage() {
  const { journals } = useTaxWorkbook().compiledOutput;
  let deferredMarked = false;
  return (
    <div className="tax-page">
      <section className="tax-panel" data-guide-target="tax-journals">
        <h2 className="tax-heading">Tax journals</h2>
        <p className="tax-subline">
          Derived, read-only journals from the compiled current and deferred tax results. They are not editable — change the computation inputs
          and recompile to refresh.
        </p>
      </section>
      {journals.length === 0 ? (
        <p className="tax-panel">No tax journals for the current computation.</p>
      ) : (
        journals.map((journal, index) => {
          const title = journal.title.toLowerCase();
          let target: string | undefined;
          if (title.includes('current')) target = 'tax-current-journal';
          else if (!deferredMarked && title.includes('deferred')) {
            target = 'tax-deferred-journal';
            deferredMarked = true;
          }
          return (
            <section key={index} className="tax-panel tax-journal" data-guide-target={target} aria-label={journal.title}>
              <h3 className="tax-panel-title">{journal.title}</h3>
              {journal.periodLabel && <p className="tax-muted">Period: {exportDate(journal.periodLabel)}</p>}
              <table className="tax-table">
                <thead>
                  <tr>
                    <th scope="col">Account</th>
                    <th scope="col" className="num">
                      Debit
                    </th>
                    <th scope="col" className="num">
                      Credit
                    </th>
                    <th scope="col">Narration</th>
                  </tr>
                </thead>
                <tbody>
                  {journal.lines.map((line, lineIndex) => (
                    <tr key={lineIndex}>
                      <td>{line.account}</td>
                      <td className="num">{line.debit === 0 ? '—' : formatMoney(line.debit)}</td>
                      <td className="num">{line.credit === 0 ? '—' : formatMoney(line.credit)}</td>
                      <td>{line.narration}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
            </section>
          );
        })
      )}
    </div>
  );
}
