// Reads a VAT201 PDF with the return reader and shows what it found, so a return can
// be checked before the upload review takes it into a period.
import { useState, type ChangeEvent } from 'react';
import { extractPdfText } from './vat201/extract.ts';
import { parseVat201Text, type Vat201ParseResult } from './vat201/parse.ts';
import { VAT201_BOX_FIELDS, vat201BoxTitle } from './vat201/boxes.ts';

const AMOUNT = new Intl.NumberFormat('en-ZA', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

type Reading = { state: 'idle' } | { state: 'reading' } | { state: 'failed'; error: string } | { state: 'read'; result: Vat201ParseResult };

export function Vat201Check() {
  const [reading, setReading] = useState<Reading>({ state: 'idle' });

  async function onFile(event: ChangeEvent<HTMLInputElement>) {
    const file = event.target.files?.[0];
    if (!file) return;
    setReading({ state: 'reading' });
    const extracted = await extractPdfText(new Uint8Array(await file.arrayBuffer()));
    if (extracted.error) setReading({ state: 'failed', error: extracted.error });
    else setReading({ state: 'read', result: parseVat201Text(extracted.text) });
  }

  return (
    <section className="vat-check" aria-labelledby="vat-check-title">
      <h2 id="vat-check-title">Read a VAT201 return</h2>
      <label className="vat-check__pick">
        VAT201 PDF <input type="file" accept="application/pdf,.pdf" onChange={(e) => void onFile(e)} />
      </label>
      {reading.state === 'reading' && <p role="status">Reading the PDF…</p>}
      {reading.state === 'failed' && (
        <p role="alert" className="vat-notice vat-notice--danger">
          {reading.error}
        </p>
      )}
      {reading.state === 'read' && (
        <div className="vat-check__result" data-confidence={reading.result.confidence}>
          <p>
            Tax period {reading.result.values.taxPeriod ?? '—'} · VAT number {reading.result.values.vatNumber ?? '—'} ·
            confidence {reading.result.confidence}
          </p>
          <table>
            <tbody>
              {Object.entries(VAT201_BOX_FIELDS)
                .filter(([, field]) => reading.result.values[field] !== null)
                .map(([code, field]) => (
                  <tr key={code}>
                    <th scope="row">{vat201BoxTitle(code)}</th>
                    <td>{AMOUNT.format(reading.result.values[field]!)}</td>
                  </tr>
                ))}
            </tbody>
          </table>
          {reading.result.warnings.length > 0 && (
            <ul>
              {reading.result.warnings.map((warning) => (
                <li key={warning}>{warning}</li>
              ))}
            </ul>
          )}
        </div>
      )}
    </section>
  );
}
