// The PPE note as printed: cost movements and accumulated depreciation in two tables,
// each with a Total row. Shown only while the page prints.
import { yearEndLabel } from '../reports/reportText.ts';
import type { PpeNote, PpeNoteAmounts } from '../reports/ppeNote.ts';
import { printAmount } from '../reports/ppePrint.ts';

type Column = [label: string, key: keyof PpeNoteAmounts, deduction: boolean];

function PrintTable({ title, columns, note }: { title: string; columns: Column[]; note: PpeNote }) {
  return (
    <section className="adk-ppe-print-section">
      <h3>{title}</h3>
      <table>
        <thead>
          <tr>
            <th>Asset class</th>
            {columns.map(([label]) => (
              <th key={label}>{label}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {[...note.rows, { className: 'Total', ...note.totals }].map((row) => (
            <tr key={row.className} className={row.className === 'Total' ? 'adk-ppe-print-total' : undefined}>
              <td>{row.className}</td>
              {columns.map(([label, key, deduction]) => (
                <td key={label}>{printAmount(row[key], deduction)}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </section>
  );
}

export function PpePrintLayout({ note, companyName, year, fyEndMonth, disclaimer }: { note: PpeNote; companyName: string; year: number; fyEndMonth: number; disclaimer?: string }) {
  const closing = yearEndLabel(year, fyEndMonth);
  const prior = yearEndLabel(year - 1, fyEndMonth);
  return (
    <div className="adk-ppe-print" data-testid="ppe-print">
      {disclaimer && <p className="adk-ppe-print-disclaimer">{disclaimer}</p>}
      <p>{companyName}</p>
      <h2>Property, Plant &amp; Equipment — Carrying Value Reconciliation</h2>
      <p>
        Financial year {year} · For the year ended {closing}
      </p>
      <PrintTable
        title="Cost and carrying-amount movements"
        note={note}
        columns={[
          [`Gross cost ${prior}`, 'openGross', false],
          ['Additions', 'adds', false],
          ['Disposals', 'dispNBV', true],
          [`Gross cost ${closing}`, 'closeGross', false],
        ]}
      />
      <PrintTable
        title="Accumulated depreciation and closing carrying amount"
        note={note}
        columns={[
          ['Opening accumulated depreciation', 'openAccum', true],
          ['Opening net book value', 'openNBV', false],
          ['Depreciation charge', 'depCharge', true],
          ['Closing accumulated depreciation', 'closeAccum', true],
          ['Closing net book value', 'closeNBV', false],
        ]}
      />
      <p className="adk-ppe-print-footnote">Amounts are stated in South African Rand (ZAR). Figures in brackets denote deductions from carrying amount.</p>
    </div>
  );
}
