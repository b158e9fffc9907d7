// The lines a worksheet writes into the taxable income computation.
import type { GeneratedAdjustmentLine } from '../engine/capitalGainsFarming.ts';
import { formatMoney } from '../engine/moneyText.ts';

export const generatedLineAmount = (line: GeneratedAdjustmentLine) => (Number.isFinite(line.calculatedAmount) ? line.calculatedAmount : line.amount);

export function GeneratedLinesTable({ lines, empty }: { lines: readonly GeneratedAdjustmentLine[]; empty?: string }) {
  if (lines.length === 0) return empty ? <p className="tax-muted">{empty}</p> : null;
  return (
    <table className="tax-table">
      <thead>
        <tr>
          <th scope="col">Generated line</th>
          <th scope="col">Direction</th>
          <th scope="col" className="tax-num">
            Amount
          </th>
        </tr>
      </thead>
      <tbody>
        {lines.map((line, index) => (
          <tr key={`${line.description}-${index}`}>
            <td>{line.description}</td>
            <td>{line.direction}</td>
            <td className="tax-num tax-figure">{formatMoney(generatedLineAmount(line))}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}
