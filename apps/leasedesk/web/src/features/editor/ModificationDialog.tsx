// The modal in which the user records a remeasurement of a saved lease. It shows
// only the fields the chosen scenario needs and hands the payload to the editor,
// which sends it with `modify_lease` and closes the dialog or passes the error back.
import { useEffect, useRef, useState } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { modificationTypeOptions } from '../../lib/leaseDefaults.ts';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import {
  buildModificationPayload,
  canApplyModification,
  isStepped,
  needsRate,
} from './modificationPayload';
import type { ModificationDraft, Tranche } from './modificationPayload';
import { BoundedNumberInput, FormField, LimitedTextInput, MoneyInput } from '@tolvar/web/form/FormPrimitives.tsx';
import type { LeaseModificationPayload, LeaseModificationType } from '../../records.ts';
import './leaseEditor.css';

export function SeparateLeaseNotice({ variant = 'panel' }: { variant?: 'panel' | 'modal' }) {
  if (variant === 'modal') {
    return (
      <div className="ldk-callout-info">
        <strong>Separate-lease addition (IFRS 16.44).</strong> If the change grants an additional underlying asset at a
        stand-alone price, do not use this modification — create a new standalone lease instead. The original lease
        continues unchanged; consolidated disclosures combine leases at entity level.
      </div>
    );
  }
  return (
    <div className="ldk-callout-info">
      <p>
        <strong>Separate-lease additions (IFRS 16.44).</strong> When a modification adds the right to use an additional
        underlying asset and the consideration is commensurate with its stand-alone price, IFRS 16 requires a separate
        lease — not a remeasurement of the existing contract.
      </p>
      <p>
        Record each qualifying addition as its own lease in this register (distinct lease number, commencement date,
        payments, and discount rate). Do not apply it as a modification to an existing lease.
      </p>
    </div>
  );
}

export interface ModificationDialogProps {
  open: boolean;
  originalPayment: number;
  originalRate: number;
  leaseStartDate: string;
  contractEndDate: string;
  rateBasisLabel: string;
  confirming?: boolean;
  error?: string | null;
  onCancel: () => void;
  onConfirm: (payload: LeaseModificationPayload) => void;
}

function initialDraft(originalPayment: number, leaseStartDate: string, contractEndDate: string): ModificationDraft {
  return {
    type: 'floatingRateChange',
    effectiveDate: leaseStartDate,
    newPaymentAmount: originalPayment,
    newRate: null,
    newContractEndDate: contractEndDate,
    scopeDecrease: 0,
    scopeIncrease: 0,
    settlement: 0,
    note: '',
    stepped: false,
    tranches: [{ periods: 1, amount: originalPayment }],
  };
}

const rateMissingMessage = 'Please enter a revised discount rate.';

export function ModificationDialog({
  open,
  originalPayment,
  originalRate,
  leaseStartDate,
  contractEndDate,
  rateBasisLabel,
  confirming = false,
  error = null,
  onCancel,
  onConfirm,
}: ModificationDialogProps) {
  const [draft, setDraft] = useState<ModificationDraft>(() => initialDraft(originalPayment, leaseStartDate, contractEndDate));
  const [rateError, setRateError] = useState<string | null>(null);
  const cancelRef = useRef(onCancel);
  cancelRef.current = onCancel;
  const backdrop = useBackdropDismiss(() => cancelRef.current(), confirming);
  const dialog = useRef<HTMLDivElement>(null);
  const typeSelect = useRef<HTMLSelectElement>(null);
  // Focus starts on the reason for change, stays inside, and returns to the opener.
  useDialogFocus(open, dialog, typeSelect);

  // Each opening, and each change of the lease's terms while open, starts afresh; done
  // while rendering so that a reopened dialog never shows the previous values.
  const resetKey = JSON.stringify([open, originalPayment, originalRate, leaseStartDate, contractEndDate]);
  const [shownKey, setShownKey] = useState(resetKey);
  if (shownKey !== resetKey) {
    setShownKey(resetKey);
    if (open) {
      setDraft(initialDraft(originalPayment, leaseStartDate, contractEndDate));
      setRateError(null);
    }
  }

  useEffect(() => {
    if (!open) return undefined;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape' && !confirming) cancelRef.current();
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [open, confirming]);

  if (!open) return null;

  const update = (change: Partial<ModificationDraft>) => setDraft((current) => ({ ...current, ...change }));
  const early = draft.type === 'earlyTermination';
  const structural = draft.type === 'structuralModification';
  const rateNeeded = needsRate(draft.type);
  const stepped = isStepped(draft);
  const canApply = canApplyModification(draft) && !confirming;
  const rate2 = Number(originalRate).toFixed(2);

  const chooseType = (type: LeaseModificationType) =>
    update(type === 'structuralModification' ? { type } : { type, stepped: false });

  const toggleStepped = (on: boolean) =>
    update(
      on
        ? { stepped: true, tranches: [{ periods: 1, amount: draft.newPaymentAmount || originalPayment }] }
        : { stepped: false },
    );

  const setTranche = (index: number, change: Partial<Tranche>) =>
    update({ tranches: draft.tranches.map((tranche, i) => (i === index ? { ...tranche, ...change } : tranche)) });

  const apply = () => {
    if (rateNeeded && draft.newRate === null) {
      setRateError(rateMissingMessage);
      return;
    }
    onConfirm(buildModificationPayload(draft, rateBasisLabel));
  };

  return (
    <div className="ldk-modal-overlay" role="presentation" {...backdrop}>
      <div ref={dialog} className="ldk-modal ldk-modal-tall" role="dialog" aria-modal="true" aria-labelledby="modification-dialog-title">
        <h2 id="modification-dialog-title" className="text-lg font-semibold">
          Add lease modification
        </h2>
        <p className="text-sm">
          Day 1 contract terms remain unchanged. Select the IFRS 16 remeasurement scenario and enter the post-modification
          parameters.
        </p>

        <div className="ldk-inline-panel mt-3 grid grid-cols-2 gap-2">
          <div>
            <div className="ldk-label">Day 1 payment</div>
            <div className="tabular-nums" data-testid="day-one-payment">
              {Number(originalPayment).toLocaleString(undefined, { minimumFractionDigits: 2 })}
            </div>
          </div>
          <div>
            <div className="ldk-label">Day 1 rate</div>
            <div className="tabular-nums">{rate2}% p.a.</div>
          </div>
        </div>

        <div className="ldk-field-grid">
          <FormField
            label="Reason for change"
            htmlFor="modification-type"
            tooltip="IFRS 16.44 separate-lease additions are not listed here — create a new standalone lease instead."
          >
            <select
              ref={typeSelect}
              id="modification-type"
              className="ldk-input"
              aria-label="Reason for change"
              data-guide-target="modification-type"
              value={draft.type}
              onChange={(event) => chooseType(event.target.value as LeaseModificationType)}
            >
              {modificationTypeOptions.map((option) => (
                <option key={option.value} value={option.value}>
                  {option.label}
                </option>
              ))}
            </select>
          </FormField>

          <SeparateLeaseNotice variant="modal" />

          <FormField label="Effective date" htmlFor="modification-effective-date">
            <LiveDateInput
              id="modification-effective-date"
              className="ldk-input"
              value={draft.effectiveDate}
              min={leaseStartDate}
              onValueChange={(effectiveDate) => update({ effectiveDate })}
            />
          </FormField>

          {draft.type === 'floatingRateChange' && (
            <p className="ldk-callout">
              Floating rate change remeasures the liability at the revised discount rate only — contractual payment amounts
              cannot change on this type. To change payment amounts as well, use a Structural modification.
            </p>
          )}

          {stepped && (
            <div className="flex flex-col gap-2" data-testid="stepped-payments-editor">
              <p className="text-sm">
                Enter the remaining payment stream as consecutive tranches. The first tranche amount is stored as the
                modification payment; periods are assigned from the effective date.
              </p>
              {draft.tranches.map((tranche, index) => {
                const n = index + 1;
                return (
                  <div key={index} className="grid grid-cols-[1fr_1fr_auto] items-end gap-2">
                    <FormField label={index === 0 ? 'Periods' : `Tranche ${n} periods`}>
                      <input
                        type="number"
                        className="ldk-input"
                        min={1}
                        step={1}
                        aria-label={`Tranche ${n} periods`}
                        value={tranche.periods}
                        onChange={(event) => {
                          const value = Number(event.target.value);
                          setTranche(index, { periods: Number.isFinite(value) ? value : 0 });
                        }}
                      />
                    </FormField>
                    <FormField label={index === 0 ? 'Payment amount' : `Tranche ${n} amount`}>
                      <MoneyInput
                        className="ldk-input"
                        aria-label={`Tranche ${n} amount`}
                        value={tranche.amount}
                        onValueChange={(amount) => setTranche(index, { amount })}
                      />
                    </FormField>
                    <button
                      type="button"
                      className="ldk-btn-text-danger"
                      aria-label={`Remove tranche ${n}`}
                      disabled={draft.tranches.length === 1}
                      onClick={() => update({ tranches: draft.tranches.filter((_, i) => i !== index) })}
                    >
                      Remove
                    </button>
                  </div>
                );
              })}
              <button
                type="button"
                className="ldk-btn-secondary self-start"
                onClick={() =>
                  update({
                    tranches: [
                      ...draft.tranches,
                      { periods: 1, amount: draft.tranches[draft.tranches.length - 1]?.amount ?? originalPayment },
                    ],
                  })
                }
              >
                Add tranche
              </button>
            </div>
          )}
          {!stepped && !early && (
            <FormField label="New payment amount" htmlFor="modification-new-payment">
              <MoneyInput
                id="modification-new-payment"
                className="ldk-input"
                value={draft.newPaymentAmount}
                onValueChange={(newPaymentAmount) => update({ newPaymentAmount })}
              />
            </FormField>
          )}
          {early && (
            <p className="ldk-callout">
              Early termination ends all remaining lease payments. Enter any termination settlement below (positive =
              payable by the lessee).
            </p>
          )}

          {structural && (
            <label className="flex items-start gap-2 text-sm">
              <input
                type="checkbox"
                aria-label="Use stepped remaining payments"
                checked={draft.stepped}
                onChange={(event) => toggleStepped(event.target.checked)}
              />
              <span>Use stepped remaining payments (multi-tranche term reassessment). Leave unchecked for a level remainder.</span>
            </label>
          )}
          {(draft.type === 'cpiIndexEscalation' || draft.type === 'floatingRateChange') && (
            <p className="text-xs">
              Level payment only — stepped remaining payments are available on structural modifications / term extensions.
            </p>
          )}

          {rateNeeded && (
            <FormField label="New borrowing rate (% p.a.)" htmlFor="modification-new-rate" error={rateError ?? undefined}>
              <BoundedNumberInput
                id="modification-new-rate"
                className="ldk-input"
                aria-label="New borrowing rate"
                value={draft.newRate ?? 0}
                onValueChange={(newRate) => {
                  update({ newRate });
                  setRateError(null);
                }}
              />
              <span className="text-xs">Day 1 rate: {rate2}% p.a.</span>
            </FormField>
          )}
          {draft.type === 'cpiIndexEscalation' && (
            <p className="text-xs">Remeasurement uses the locked Day 1 borrowing rate ({rate2}% p.a.).</p>
          )}

          {structural && (
            <FormField label="New contract end date" htmlFor="modification-new-end-date">
              <LiveDateInput
                id="modification-new-end-date"
                className="ldk-input"
                value={draft.newContractEndDate}
                min={draft.effectiveDate}
                onValueChange={(newContractEndDate) => update({ newContractEndDate })}
              />
            </FormField>
          )}
          {draft.type === 'scopeIncrease' && (
            <FormField
              label="Scope increase (%)"
              htmlFor="modification-scope-increase"
              tooltip="IFRS 16.45 — additional leased scope on the same contract (e.g. extra floor space). Does not extend the lease term; remeasured at a revised discount rate."
            >
              <BoundedNumberInput
                id="modification-scope-increase"
                className="ldk-input"
                max={99.99}
                value={draft.scopeIncrease}
                onValueChange={(scopeIncrease) => update({ scopeIncrease })}
              />
            </FormField>
          )}
          {draft.type === 'partialTermination' && (
            <FormField
              label="Scope decrease (%)"
              htmlFor="modification-scope-decrease"
              tooltip="IFRS 16.46 — proportion of the leased scope derecognised (e.g. 40% of floor space returned). Must be between 0 and 100. Use Early termination for a full exit."
            >
              <BoundedNumberInput
                id="modification-scope-decrease"
                className="ldk-input"
                max={99.99}
                value={draft.scopeDecrease}
                onValueChange={(scopeDecrease) => update({ scopeDecrease })}
              />
            </FormField>
          )}
          {early && (
            <FormField
              label="Settlement amount (payable by lessee)"
              htmlFor="modification-settlement"
              tooltip="Cash or payable on full early termination. Leave at zero if there is no settlement payment."
            >
              <MoneyInput
                id="modification-settlement"
                className="ldk-input"
                value={draft.settlement}
                onValueChange={(settlement) => update({ settlement })}
              />
            </FormField>
          )}

          <FormField label="Description (optional)" htmlFor="modification-description">
            <LimitedTextInput
              id="modification-description"
              className="ldk-input"
              maxLength={300}
              placeholder="e.g. Annual rent review — CPI linked"
              value={draft.note}
              onValueChange={(note) => update({ note })}
            />
          </FormField>
        </div>

        {error && (
          <div className="ldk-callout-error mt-3" role="alert">
            {error}
          </div>
        )}

        <div className="mt-4 flex justify-end gap-2">
          <button type="button" className="ldk-btn-secondary" disabled={confirming} onClick={onCancel}>
            Cancel
          </button>
          <button
            type="button"
            className="ldk-btn-primary"
            data-guide-target="modification-confirm"
            disabled={!canApply}
            onClick={apply}
          >
            {confirming ? 'Applying…' : 'Apply modification'}
          </button>
        </div>
      </div>
    </div>
  );
}
