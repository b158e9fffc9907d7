// An imported return as the reviewer reads it: vendor details, then every box by group
// with the totals highlighted. Blank shows "—", an explicit zero "0,00".
import type { Vat201Values } from '../store/records.ts';
import type { StoredMember } from '@tolvar/web/storedJson.ts';
import { vat201BoxLabel } from '../vat201/boxes.ts';
import { BLANK_MARK } from '../lib/format.ts';
import { VAT201_BOX_GROUPS, VAT201_TOTAL_BOXES, formatVat201Amount, vat201BoxValue } from './boxGroups.ts';

const detail = (value: StoredMember) => (typeof value === 'string' && value.trim() !== '' ? value : BLANK_MARK);

export function Vat201ValuesPanel({
  values,
  sourceFileName,
  manuallyEdited = false,
}: {
  values: Partial<Vat201Values> | null;
  sourceFileName: string | null;
  manuallyEdited?: boolean;
}) {
  const v = values ?? {};
  const details: Array<[string, StoredMember]> = [
    ['Trading name', v.tradingName],
    ['VAT number', v.vatNumber],
    ['Tax period', v.taxPeriod],
    ['Declaration date', v.declarationDate],
    ['Payment reference', v.paymentReference],
    ['Source file', sourceFileName],
  ];
  return (
    <section className="vat-values-panel" aria-label="VAT201 values">
      <h3>Vendor / declaration details</h3>
      <dl className="vat-values-details">
        {details.map(([label, value]) => (
          <div key={label}>
            <dt>{label}</dt>
            <dd>{detail(value)}</dd>
          </div>
        ))}
      </dl>
      {manuallyEdited && <p className="vat-values-edited">Manual adjustment recorded on imported VAT201 values.</p>}
      {VAT201_BOX_GROUPS.map((group) => (
        <div key={group.id} className="vat-values-group">
          <h4>{group.title}</h4>
          <ul>
            {group.boxes.map((code) => (
              <li key={code} data-box={code} className={VAT201_TOTAL_BOXES.includes(code) ? 'vat-values-total' : undefined}>
                <span>
                  Box {code} — {vat201BoxLabel(code)}
                </span>
                <span className="vat-values-amount">{formatVat201Amount(vat201BoxValue(v, code))}</span>
              </li>
            ))}
          </ul>
        </div>
      ))}
      <p className="vat-values-note">
        Blank SARS fields show as — and remain incomplete. Explicit source zeros show as 0,00. Tolvar does not convert unknown source values
        to zero.
      </p>
    </section>
  );
}
