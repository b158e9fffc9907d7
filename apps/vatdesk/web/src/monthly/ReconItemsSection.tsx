// Section E: reconciling items with their evidence; an accepted item is reopened by any
// change to its evidence.
import { validateReconItem } from '../engine/reconItems.ts';
import { formatLocalDateTime } from '../lib/format.ts';
import { createReconItem } from '../store/factories.ts';
import type { ReconItem } from '../store/records.ts';
import { AmountField } from '../components/AmountField.tsx';
import { MonthlySection } from './MonthlySection.tsx';
import { RECON_ITEM_AREAS, RECON_ITEM_TYPES, reconItemEffectText } from './monthlyTexts.ts';
import type { SectionProps } from './Vat201Section.tsx';

export function ReconItemsSection({ period, update, say }: SectionProps) {
  const items = period.reconItems;
  const changeItems = (change: (items: ReconItem[]) => ReconItem[]) =>
    update((stored) => ({ ...stored, reconItems: change(stored.reconItems) }));

  /** Applies an evidence change only when it changes a value; the item is then no longer accepted. */
  function edit(item: ReconItem, change: Partial<ReconItem>) {
    const changes = (Object.keys(change) as (keyof ReconItem)[]).some((key) => item[key] !== change[key]);
    if (!changes) return;
    changeItems((stored) => stored.map((entry) => (entry.id === item.id ? { ...entry, ...change, resolved: false, resolvedAt: null } : entry)));
  }

  function accept(item: ReconItem, ticked: boolean) {
    if (ticked) {
      const problems = validateReconItem(item);
      if (problems.length > 0) {
        say(`Complete this reconciling item before acceptance: ${problems.join(' ')}`);
        return;
      }
      const at = new Date().toISOString();
      changeItems((stored) => stored.map((entry) => (entry.id === item.id ? { ...entry, resolved: true, resolvedAt: at } : entry)));
      say('Reconciling item accepted with its current evidence.');
    } else {
      changeItems((stored) => stored.map((entry) => (entry.id === item.id ? { ...entry, resolved: false, resolvedAt: null } : entry)));
      say('Reconciling item reopened for review.');
    }
  }

  return (
    <MonthlySection
      letter="E"
      title="Reconciling items"
      description="Record timing, classification, error and other explanations. Every item remains visible after acceptance so the reviewer can follow the audit trail."
    >
      <p>
        <strong>Input-area sign rule:</strong> Reconciling item amounts retain their net-VAT sign. An input-area amount has the opposite sign to the
        input component difference because it is added to that component residual. The net unexplained balance always subtracts the signed
        reconciling-item amount.
      </p>
      <button
        type="button"
        className="vat-button"
        onClick={() => {
          changeItems((stored) => [...stored, createReconItem(period.periodCode, { actionBy: 'Local user' })]);
          say(
            'Reconciling item added. Complete its description, category, signed amount and owner. A source reference is optional but recommended.',
          );
        }}
      >
        Add reconciling item
      </button>
      {items.length === 0 ? (
        <p className="vat-muted">
          No reconciling items recorded. Add an item only when evidence is needed to explain a VAT201-to-books difference.
        </p>
      ) : (
        items.map((item, index) => (
          <article key={item.id} className="vat-subpanel vat-recon-item" aria-labelledby={`recon-item-${item.id}`}>
            <div className="vat-card__title-row">
              <h4 id={`recon-item-${item.id}`}>Reconciling item {index + 1}</h4>
              <span className={`vat-badge vat-badge--${item.resolved ? 'done' : 'attention'}`}>{item.resolved ? 'Accepted / resolved' : 'Needs review'}</span>
              {item.resolvedAt && <span className="vat-muted vat-small">Accepted {formatLocalDateTime(item.resolvedAt, item.resolvedAt)}</span>}
            </div>
            <div className="vat-form-row">
              <label className="vat-field">
                <span>Component / category</span>
                <select value={item.area} onChange={(event) => edit(item, { area: event.target.value as ReconItem['area'] })}>
                  {RECON_ITEM_AREAS.map((area) => (
                    <option key={area.value} value={area.value}>
                      {area.label}
                    </option>
                  ))}
                </select>
              </label>
              <label className="vat-field">
                <span>Type / reason</span>
                <select value={item.type} onChange={(event) => edit(item, { type: event.target.value as ReconItem['type'] })}>
                  {RECON_ITEM_TYPES.map((type) => (
                    <option key={type.value} value={type.value}>
                      {type.label}
                    </option>
                  ))}
                </select>
              </label>
              <AmountField
                label="Signed amount"
                value={item.amount}
                onCommit={(amount) => edit(item, { amount: amount ?? 0 })}
              />
            </div>
            <label className="vat-field">
              <span>Description</span>
              <input value={item.description} placeholder="What caused the difference?" onChange={(event) => edit(item, { description: event.target.value })} />
            </label>
            <div className="vat-form-row">
              <label className="vat-field">
                <span>Recorded by</span>
                <input value={item.actionBy} onChange={(event) => edit(item, { actionBy: event.target.value })} />
              </label>
              <label className="vat-field">
                <span>Source reference / evidence (optional)</span>
                <input
                  value={item.sourceReference}
                  placeholder="Journal, ledger account or supporting document"
                  onChange={(event) => edit(item, { sourceReference: event.target.value })}
                />
              </label>
            </div>
            <label className="vat-field">
              <span>Note</span>
              <input value={item.notes} onChange={(event) => edit(item, { notes: event.target.value })} />
            </label>
            <p className="vat-muted">{reconItemEffectText(item)}</p>
            <div className="vat-inline">
              <label className="vat-check">
                <input type="checkbox" checked={item.resolved} onChange={(event) => accept(item, event.target.checked)} />{' '}
                {item.resolved ? 'Accepted / resolved' : 'Accept this reconciling item'}
              </label>
              <button
                type="button"
                className="vat-button vat-button--sm"
                onClick={() => changeItems((stored) => stored.filter((entry) => entry.id !== item.id))}
              >
                Remove item
              </button>
            </div>
          </article>
        ))
      )}
    </MonthlySection>
  );
}
