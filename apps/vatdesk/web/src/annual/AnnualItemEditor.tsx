// One annual difference explanation: what it is, its signed amount, its evidence and its
// acceptance.
import { formatLocalDateTime } from '../lib/format.ts';
import type { AnnualReconcilingItem } from '../store/records.ts';
import { AmountField } from '../components/AmountField.tsx';
import { ITEM_CATEGORIES, ITEM_COMPONENTS, ITEM_SIDES } from './annualTexts.ts';

export interface AnnualItemEditorProps {
  item: AnnualReconcilingItem;
  number: number;
  onChange: (change: Partial<AnnualReconcilingItem>) => void;
  onAmount: (amount: number | null) => void;
  onAccept: (ticked: boolean) => void;
  onRemove: () => void;
}

function Choice({ label, value, options, onChange }: { label: string; value: string; options: ReadonlyArray<[string, string]>; onChange: (value: string) => void }) {
  return (
    <label className="vat-field">
      <span>{label}</span>
      <select value={value} onChange={(event) => onChange(event.target.value)}>
        {options.map(([key, text]) => (
          <option key={key} value={key}>
            {text}
          </option>
        ))}
      </select>
    </label>
  );
}

function Text({ label, value, placeholder, onChange }: { label: string; value: string; placeholder: string; onChange: (value: string) => void }) {
  return (
    <label className="vat-field">
      <span>{label}</span>
      <input value={value} placeholder={placeholder} onChange={(event) => onChange(event.target.value)} />
    </label>
  );
}

export function AnnualItemEditor({ item, number, onChange, onAmount, onAccept, onRemove }: AnnualItemEditorProps) {
  return (
    <article className="vat-subpanel" aria-labelledby={`annual-item-${item.id}`}>
      <div className="vat-card__title-row">
        <div>
          <p className="vat-eyebrow">Difference explanation {number}</p>
          <h4 id={`annual-item-${item.id}`}>{item.description || 'New explanation'}</h4>
        </div>
        <button type="button" className="vat-button vat-button--sm" onClick={onRemove}>
          Remove item
        </button>
      </div>
      <div className="vat-form-row">
        <Choice label="Why is it different?" value={item.category} options={ITEM_CATEGORIES} onChange={(category) => onChange({ category })} />
        <Choice label="Which total does this explain?" value={item.component} options={ITEM_COMPONENTS} onChange={(component) => onChange({ component })} />
        <Choice
          label="Where does the evidence come from?"
          value={item.side}
          options={ITEM_SIDES}
          onChange={(side) => onChange({ side: side as AnnualReconcilingItem['side'] })}
        />
      </div>
      <AmountField label="Signed amount" value={item.amount === 0 ? null : item.amount} placeholder="0.00" onCommit={onAmount} />
      <p className="vat-muted vat-small">
        Match the sign shown under “Still to explain”. For example, explain a positive R100 difference with R100, and a negative R100 difference
        with -R100. The evidence choice records where it came from; it does not change the number.
      </p>
      <Text label="Description" value={item.description} placeholder="What caused the difference?" onChange={(description) => onChange({ description })} />
      <Text label="Why did it happen?" value={item.reason} placeholder="Why is this treatment appropriate?" onChange={(reason) => onChange({ reason })} />
      <div className="vat-form-row">
        <Text
          label="Evidence reference"
          value={item.evidenceReference}
          placeholder="Ledger, journal, schedule or file reference"
          onChange={(evidenceReference) => onChange({ evidenceReference })}
        />
        <Text label="Prepared by" value={item.actionBy} placeholder="Preparer name" onChange={(actionBy) => onChange({ actionBy })} />
      </div>
      <label className="vat-field">
        <span>Supporting note</span>
        <textarea rows={2} value={item.note} placeholder="Optional detail for the reviewer" onChange={(event) => onChange({ note: event.target.value })} />
      </label>
      <label className="vat-check">
        <input type="checkbox" checked={item.resolved} onChange={(event) => onAccept(event.target.checked)} /> This explanation is complete and
        supported
      </label>
      <p className="vat-muted vat-small">
        Tick this only after the description, amount, reason, evidence and preparer are complete. Unticked explanations keep the annual paper open.
      </p>
      {item.resolvedAt && (
        <p className="vat-small">
          Accepted {formatLocalDateTime(item.resolvedAt, item.resolvedAt)}
          {item.actionBy ? ` by ${item.actionBy}` : ''}.
        </p>
      )}
    </article>
  );
}
