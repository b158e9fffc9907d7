// The preview of a parsed VAT201 before anything is imported: what was found, what
// needs a decision, and the buttons for each case.
import { formatAmount } from '../lib/format.ts';
import { periodLabel } from '../store/periods.ts';
import { VAT201_BOX_FIELDS, vat201BoxTitle } from '../vat201/boxes.ts';
import type { Vat201Upload } from './useVat201Upload.ts';
import type { Vat201ImportPreview } from './useVat201Upload.ts';

const PREVIEW_BOXES = ['1', '4', '14', '15', '19', '20', '38'] as const;

const labelled = (code: string | null) => (code ? `${periodLabel(code)} (${code})` : '—');
const orDash = (text: string | null | undefined) => (text ? text : '—');

export function vat201PreviewRows(preview: Vat201ImportPreview): Array<[string, string]> {
  return [
    ['VAT number', orDash(preview.values.vatNumber)],
    ['Tax period', orDash(preview.values.taxPeriod)],
    ['Trading name', orDash(preview.values.tradingName)],
    ...PREVIEW_BOXES.map((code): [string, string] => [vat201BoxTitle(code), formatAmount(preview.values[VAT201_BOX_FIELDS[code]])]),
  ];
}

export function Vat201UploadReview({ upload, clientVatNumber }: { upload: Vat201Upload; clientVatNumber: string }) {
  const preview = upload.preview;
  if (!preview) return null;
  const amber = preview.vatMismatch || preview.reason === 'row_period_mismatch';
  const target = preview.periodCode;
  const tiles: Array<[string, string]> = [
    ['Selected file', preview.fileName],
    ['Detected period', labelled(preview.detectedPeriodCode)],
    ['Target period', labelled(target === '' ? null : target)],
    ['VAT number on VAT201', orDash(preview.values.vatNumber)],
    ['Client VAT number', orDash(clientVatNumber)],
    ['Parser confidence', preview.parserConfidence],
    ['Box 20 — payable / (refundable)', formatAmount(preview.values.vatPayableRefundableBox20)],
  ];
  const singleLabel = preview.periodMissing
    ? 'Add it anyway'
    : preview.vatMismatch
      ? 'Import anyway'
      : preview.reason === 'missing_tax_period'
        ? `Import into ${target}`
        : `Import VAT201 for ${target}`;
  return (
    <section className={`vat-card vat-upload${amber ? ' vat-upload--amber' : ''}`} aria-labelledby="upload-review-title" data-reason={preview.reason}>
      <p className="vat-eyebrow">VAT201 upload</p>
      <h2 id="upload-review-title">Review before importing</h2>
      <p className="vat-muted">Check the detected details. Nothing is saved until you confirm.</p>
      <dl className="vat-tiles">
        {tiles.map(([label, value]) => (
          <div key={label} className="vat-tile">
            <dt>{label}</dt>
            <dd>{value}</dd>
          </div>
        ))}
      </dl>
      <table className="vat-table vat-table--compact">
        <thead>
          <tr>
            <th scope="col">Field</th>
            <th scope="col">Detected value</th>
          </tr>
        </thead>
        <tbody>
          {vat201PreviewRows(preview).map(([field, value]) => (
            <tr key={field}>
              <th scope="row">{field}</th>
              <td className="vat-num">{value}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <div className="vat-notes">
        {preview.vatMismatch && (
          <p>
            The VAT number on this VAT201 does not match the active client. You can cancel or import anyway. If you import, the mismatch
            warning is kept on the period.
          </p>
        )}
        {preview.reason === 'row_period_mismatch' && (
          <p>
            This VAT201 appears to be for period {preview.detectedPeriodCode}, but you selected period {preview.selectedPeriodCode}. Default
            action imports into the detected period.
          </p>
        )}
        {preview.alreadyImported && <p>This period already has a VAT201. Choose replace or cancel.</p>}
        {preview.periodMissing && preview.reason === 'missing_period' && (
          <p>This VAT201 period is outside the current financial year. Add it anyway?</p>
        )}
        {preview.reason === 'missing_tax_period' && (
          <p>The tax period could not be read from this PDF. Confirm the target period carefully before importing.</p>
        )}
        {preview.warnings.length > 0 && <p>Import notes: {preview.warnings.join('; ')}</p>}
      </div>
      {preview.alreadyImported && (
        <label className="vat-field">
          <span>Replacement reason</span>
          <input
            value={upload.replacementReason}
            placeholder="Why is this VAT201 replacing the active source?"
            aria-describedby="replacement-hint"
            onChange={(event) => upload.setReplacementReason(event.target.value)}
          />
          <small id="replacement-hint">Required. The prior source and this reason remain in the audit trail.</small>
        </label>
      )}
      <div className="vat-upload__buttons">
        {preview.alreadyImported ? (
          <>
            <button
              type="button"
              className="vat-button vat-button--primary"
              disabled={upload.replacementReason.trim() === ''}
              onClick={() => upload.confirm(true)}
            >
              Replace existing VAT201
            </button>
            <button type="button" className="vat-button" onClick={upload.cancel}>
              Cancel import
            </button>
          </>
        ) : preview.reason === 'row_period_mismatch' ? (
          <>
            <button type="button" className="vat-button vat-button--primary" onClick={upload.importIntoDetected}>
              Import into detected period {preview.detectedPeriodCode}
            </button>
            <button type="button" className="vat-button" onClick={upload.cancel}>
              Cancel
            </button>
          </>
        ) : (
          <>
            <button type="button" className="vat-button vat-button--primary" disabled={target === ''} onClick={() => upload.confirm(false)}>
              {singleLabel}
            </button>
            <button type="button" className="vat-button" onClick={upload.cancel}>
              Cancel
            </button>
          </>
        )}
      </div>
    </section>
  );
}
