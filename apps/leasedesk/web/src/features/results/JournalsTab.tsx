// The journal entries of one calculation, and its VAT guidance text.
import { formatCurrency } from '@tolvar/web/money';
import type { LeaseCalculationResult } from '../../records.ts';

export function JournalsTab({ result, currency }: { result: LeaseCalculationResult; currency: string }) {
  const amount = (value: number) => (value > 0 ? formatCurrency(value, currency) : '—');
  return (
    <div className="flex flex-col gap-4">
      {result.journals.map((entry, index) => (
        <section key={index} className="ldk-panel" aria-label={entry.title}>
          <h4 className="font-semibold">{entry.title}</h4>
          {entry.periodLabel && <p className="text-xs">{entry.periodLabel}</p>}
          <div className="ldk-table-wrap">
            <table className="min-w-[640px] w-full text-sm">
              <thead>
                <tr>
                  <th scope="col" className="sticky left-0 text-left">Account</th>
                  <th scope="col" className="text-right">Debit</th>
                  <th scope="col" className="text-right">Credit</th>
                  <th scope="col" className="text-left">Narration</th>
                </tr>
              </thead>
              <tbody>
                {entry.lines.map((line, lineIndex) => (
                  <tr key={lineIndex}>
                    <th scope="row" className="sticky left-0 text-left font-normal">{line.account}</th>
                    <td className="text-right tabular-nums">{amount(line.debit)}</td>
                    <td className="text-right tabular-nums">{amount(line.credit)}</td>
                    <td>{line.narration}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          </div>
        </section>
      ))}
    </div>
  );
}

export function VatGuidanceTab({ result }: { result: LeaseCalculationResult }) {
  return (
    <section className="ldk-panel">
      <h4 className="font-semibold">VAT treatment guidance</h4>
      <p className="text-xs">Indicative text only — confirm with your tax adviser.</p>
      <p className="whitespace-pre-line">{result.vatGuidance}</p>
    </section>
  );
}
