// "Dispose Asset": the summary, the disposal details, the book and tax result and the
// confirmation; the store records the disposal with its snapshot and details.
import { useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { yearEndMonthOf } from '../store/assetActions.ts';
import { asConvention } from '../engine/bookDepreciation.ts';
import {
  DISPOSAL_TYPES,
  disposalJournal,
  disposalSnapshot,
  offersSection11oElection,
  presentDisposal,
  proceedsError,
  showsTaxSection,
} from '../engine/disposal.ts';
import { disposalDateError, financialYearWindow, localToday } from '../model/calendar.ts';
import { depreciationStartDate, isWorkInProgress, type Asset } from '../model/asset.ts';
import { attractsTax, depreciates } from '../model/assetClasses.ts';
import { formatMoney } from '../model/money.ts';
import { amountOf } from './assetForm.ts';
import { DiscardConfirm } from '../components/DiscardConfirm.tsx';
import { TypedNumberField } from '../components/TypedNumberField.tsx';
import { Field, WizardFrame } from '../components/Field.tsx';
import { displayDate } from '../lib/qrLabel.ts';

const paren = (n: number) => `(${formatMoney(n)})`;

/** A useful life in whole or part years ("5 years", "1 year", "2.5 years"); "—" when none is recorded. */
function usefulLifeText(years: number | undefined): string {
  if (years === undefined || !Number.isFinite(years) || years <= 0) return '—';
  return `${years} ${years === 1 ? 'year' : 'years'}`;
}

function Row({ label, value, note }: { label: string; value: string; note?: string }) {
  return (
    <tr>
      <td>
        {label}
        {note && <span className="adk-help block">{note}</span>}
      </td>
      <td className="adk-mono text-right">{value}</td>
    </tr>
  );
}

export function DisposeWizard({ asset, onClose }: { asset: Asset; onClose(): void }) {
  const { register } = useAssetState();
  const { disposeAsset } = useAssetActions();
  const month = register ? yearEndMonthOf(register) : 2;
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const window = financialYearWindow(month, localToday());
  const [date, setDate] = useState('');
  const [type, setType] = useState('sold');
  const [proceeds, setProceeds] = useState('0');
  const [reason, setReason] = useState('');
  const [buyer, setBuyer] = useState('');
  const [journal, setJournal] = useState('');
  const [claim, setClaim] = useState(false);
  const [confirmed, setConfirmed] = useState(false);
  const [step, setStep] = useState(0);
  const [busy, setBusy] = useState(false);
  const [errors, setErrors] = useState<{ date?: string; proceeds?: string; confirm?: string }>({});
  const [failure, setFailure] = useState<string | null>(null);
  const sheet = useRef<HTMLDivElement>(null);
  const [journalOpen, setJournalOpen] = useState(false);
  const [confirmingDiscard, setConfirmingDiscard] = useState(false);
  const typed = date !== '' || type !== 'sold' || proceeds !== '0' || reason !== '' || buyer !== '' || journal !== '' || claim || confirmed;
  useDialogFocus(!confirmingDiscard, sheet);
  // Escape closes the journal panel first; the wizard then asks before dropping typed details.
  useEscape(!busy && !confirmingDiscard, () => {
    if (journalOpen) setJournalOpen(false);
    else if (typed) setConfirmingDiscard(true);
    else onClose();
  });

  const blocked = asset.disposed ? 'disposed' : isWorkInProgress(asset) ? 'wip' : null;
  const dateProblem = disposalDateError(asset, date, window);
  const amount = amountOf(proceeds);
  const proceedsProblem = proceedsError(amount === undefined ? '' : String(amount));
  const offered = !dateProblem && amount !== undefined && amount >= 0 && offersSection11oElection(asset, date, amount, month);
  const elected: Asset = offered ? { ...asset, section11oClaimed: claim } : asset;
  const result = useMemo(
    () => (!dateProblem && !proceedsProblem && amount !== undefined && amount >= 0 ? presentDisposal(elected, date, amount, month, convention) : null),
    [dateProblem, proceedsProblem, amount, elected, date, month, convention],
  );
  const steps = ['Asset Summary', 'Disposal Details', ...(result ? ['Financial Impact'] : []), ...(blocked ? [] : ['Confirmation'])];
  const current = steps[Math.min(step, steps.length - 1)]!;
  const start = depreciationStartDate(asset) || asset.purchaseDate || '';
  const hintLabel = asset.availableForUseDate ? 'Available for Use Date' : asset.takeOnDate && !asset.purchaseDate ? 'Take-on Date' : 'Purchase Date';

  const submit = async () => {
    const found = { date: dateProblem, proceeds: proceedsProblem, confirm: confirmed ? undefined : 'Please check the confirmation box before proceeding.' };
    setErrors(found);
    if (found.date || found.proceeds) return setStep(steps.indexOf('Disposal Details'));
    if (found.confirm) return setStep(steps.indexOf('Confirmation'));
    if (!result) return;
    setBusy(true);
    setFailure(null);
    const trimmed = (text: string) => text.trim() || undefined;
    try {
      await disposeAsset(asset.code, amount!, date, result.disposal.profitLoss, disposalSnapshot(result.disposal, result.recoupment), {
        disposalType: type,
        disposalReason: trimmed(reason),
        disposalBuyerReference: trimmed(buyer),
        disposalJournalReference: trimmed(journal),
        ...(offered ? { section11oClaimed: claim } : {}),
      });
      onClose();
    } catch (error) {
      setFailure(`Could not record disposal: ${errorText(error)}`);
      setBusy(false);
    }
  };

  let body: ReactNode = null;
  if (current === 'Asset Summary') {
    body = (
      <>
        {blocked === 'disposed' && (
          <p className="text-sm">
            <strong>This asset has already been disposed.</strong> It cannot be disposed again. Use Edit Asset to correct disposal details if needed.
          </p>
        )}
        {blocked === 'wip' && (
          <p className="text-sm">
            <strong>Work-in-progress asset.</strong> This asset has not yet been brought into use. Set an Available for Use date before recording a disposal.
          </p>
        )}
        <table className="adk-table">
          <tbody>
            <Row label="Asset code" value={asset.code} />
            <Row label="Asset name" value={asset.name} />
            <Row label="Class" value={asset.assetClass} />
            <Row label="Original cost" value={formatMoney(asset.cost)} />
            <Row label="Purchase date" value={displayDate(asset.purchaseDate)} />
            <Row label="Available-for-use date" value={displayDate(asset.availableForUseDate)} />
            {depreciates(asset.assetClass) && <Row label="Useful life" value={usefulLifeText(asset.usefulLife)} />}
            {attractsTax(asset.assetClass) && <Row label="Tax treatment" value={asset.taxTreatment || 'None'} />}
          </tbody>
        </table>
      </>
    );
  } else if (current === 'Disposal Details') {
    body = (
      <>
        <Field id="adk-dispose-date" label="Disposal Date" required error={errors.date} help={start ? `Must be on or after the ${hintLabel} (${displayDate(start)}).` : undefined}>
          <LiveDateInput openOnFocus id="adk-dispose-date" fieldName="Disposal Date" className="adk-input" value={date} min={start || undefined} max={window.today} disabled={busy || !!blocked} onValueChange={setDate} />
        </Field>
        <Field id="adk-dispose-type" label="Disposal Type" required>
          <select id="adk-dispose-type" className="adk-input" value={type} disabled={busy || !!blocked} onChange={(e) => setType(e.target.value)}>
            {DISPOSAL_TYPES.map((t) => (
              <option key={t.value} value={t.value}>
                {t.label}
              </option>
            ))}
          </select>
        </Field>
        <Field
          id="adk-dispose-proceeds"
          label="Disposal Proceeds (enter 0 if scrapped with no proceeds)"
          error={errors.proceeds}
          help="Amount realised on sale, trade-in, or insurance payout. Use R0.00 for assets that are scrapped, abandoned, or stolen with no recovery."
        >
          <TypedNumberField
            id="adk-dispose-proceeds"
            className="adk-input adk-mono"
            fieldName="Disposal Proceeds"
            negatives
            value={proceeds}
            disabled={busy || !!blocked}
            onCommit={setProceeds}
          />
        </Field>
        <Field id="adk-dispose-reason" label="Disposal Reason" help="Optional audit context">
          <input id="adk-dispose-reason" className="adk-input" value={reason} disabled={busy || !!blocked} onChange={(e) => setReason(e.target.value)} />
        </Field>
        <Field id="adk-dispose-buyer" label="Buyer / Reference">
          <input id="adk-dispose-buyer" className="adk-input" value={buyer} disabled={busy || !!blocked} onChange={(e) => setBuyer(e.target.value)} />
        </Field>
        <Field id="adk-dispose-journal" label="Journal Reference">
          <input id="adk-dispose-journal" className="adk-input" value={journal} disabled={busy || !!blocked} onChange={(e) => setJournal(e.target.value)} />
        </Field>
      </>
    );
  } else if (current === 'Financial Impact' && result) {
    const b = result.book;
    const t = result.tax;
    body = (
      <>
        <h3 className="font-bold">Accounting (IFRS)</h3>
        <table className="adk-table">
          <tbody>
            <Row label="Original Cost" value={formatMoney(b.originalCost)} />
            <Row label="Prior Accumulated Depreciation" value={paren(b.priorAccumulatedDepreciation)} />
            <Row label="Current-period Depreciation to Disposal" value={paren(b.currentPeriodDepreciation)} />
            <Row label="Accumulated Depreciation Before Disposal" value={paren(b.totalAccumulatedDepreciation)} />
            <Row label="Carrying Amount Before Disposal" value={formatMoney(b.carryingAmount)} />
            <Row label="Proceeds" value={formatMoney(b.proceeds)} />
            <Row
              label={`${result.disposal.resultWord} on Disposal`}
              value={formatMoney(Math.abs(b.profitLoss))}
              note={b.profitLoss >= 0 ? 'Proceeds exceed carrying amount' : 'Carrying amount exceeds proceeds'}
            />
          </tbody>
        </table>
        {showsTaxSection(asset) && (
          <>
            <h3 className="font-bold">Tax (South African Income Tax Act)</h3>
            <table className="adk-table">
              <tbody>
                <Row label="Tax Treatment" value={t.treatment} />
                <Row label="Tax Cost" value={formatMoney(t.taxCost)} />
                <Row label="Prior Accumulated Allowances" value={paren(t.priorAccumulatedAllowances)} />
                <Row label="Current-year Allowance to Disposal" value={paren(t.currentYearAllowance)} />
                <Row label="Total Accumulated Allowances" value={paren(t.totalAccumulatedAllowances)} />
                <Row label="Tax Value Before Disposal" value={formatMoney(t.taxValueBeforeDisposal)} note="Cost less accumulated tax allowances to the date of disposal" />
                <Row label="Proceeds" value={formatMoney(t.proceeds)} />
                {t.resultType === 'recoupment' && <Row label="S8(4)(a) Recoupment" value={formatMoney(t.recoupment)} note="Included in taxable income" />}
                {t.resultType === 'capital_gain_flag' && <Row label="Capital Gain (Eighth Schedule)" value={formatMoney(t.potentialCapitalGain)} note="Proceeds exceed original cost — refer to tax adviser" />}
                {t.resultType === 'scrapping_allowance' && (
                  <Row label="S11(o) Scrapping Allowance" value={formatMoney(t.scrappingAllowance)} note="Deductible in year of disposal (subject to SARS approval)" />
                )}
                <Row label="Tax Status" value={t.status === 'unconfirmed' ? 'Unconfirmed' : 'Confirmed'} />
              </tbody>
            </table>
            {t.resultType === 'none' && <p className="text-sm">No recoupment or scrapping allowance arises (proceeds equal tax base, or Land).</p>}
            {t.scrappingNote && <p className="text-sm">{t.scrappingNote}</p>}
          </>
        )}
        {offered && (
          <fieldset className="space-y-1">
            <legend className="font-bold">Section 11(o) scrapping allowance election</legend>
            <p className="adk-help">
              S11(o) is elective and applies only where the asset's expected useful life was 10 years or less. Choose how this disposal is treated; the decision is recorded in the audit trail.
            </p>
            <label className="block text-sm">
              <input type="radio" name="adk-s11o" checked={claim} onChange={() => setClaim(true)} /> <strong>Claim S11(o).</strong> I confirm the election is made and the qualifying conditions (including an expected useful life of 10 years or less) are met.
            </label>
            <label className="block text-sm">
              <input type="radio" name="adk-s11o" checked={!claim} onChange={() => setClaim(false)} /> <strong>Do not claim.</strong> No scrapping allowance is deducted for this disposal.
            </label>
          </fieldset>
        )}
        <details className="text-sm" open={journalOpen} onToggle={(event) => setJournalOpen(event.currentTarget.open)}>
          <summary className="adk-link cursor-pointer">See Recommended Journals?</summary>
          <p className="adk-muted text-xs">Disposal — {asset.code}</p>
          <table className="adk-table">
            <thead>
              <tr>
                <th>Account</th>
                <th>Debit (Dr)</th>
                <th>Credit (Cr)</th>
              </tr>
            </thead>
            <tbody>
              {disposalJournal(result.disposal).map((line) => (
                <tr key={line.account}>
                  <td>{line.account}</td>
                  <td className="adk-mono">{line.debit ? formatMoney(line.debit) : ''}</td>
                  <td className="adk-mono">{line.credit ? formatMoney(line.credit) : ''}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="adk-help">Illustrative journal entries for guidance only. Post to your general ledger per your chart of accounts.</p>
        </details>
      </>
    );
  } else if (current === 'Confirmation') {
    body = (
      <>
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" className="mt-1" checked={confirmed} disabled={busy} onChange={(e) => setConfirmed(e.target.checked)} />
          <span>
            <strong>I confirm this disposal.</strong> The asset will be locked from future depreciation cycles, marked as Disposed in the register, and a final entry will be appended to the audit log. Cost, dates, and proceeds cannot be edited afterwards — correcting a disposal requires a separate, deliberate Reverse Disposal action with its own mandatory reason and audit trail.
          </span>
        </label>
        {errors.confirm && !confirmed && (
          <p className="adk-error" role="alert">
            {errors.confirm}
          </p>
        )}
      </>
    );
  }

  const last = step >= steps.length - 1;
  return (
    <WizardFrame
      title="Dispose Asset"
      subtitle={
        <>
          <span className="adk-mono">{asset.code}</span>
          <span>{asset.name}</span>
          <span>{asset.assetClass}</span>
        </>
      }
      steps={steps}
      step={Math.min(step, steps.length - 1)}
      onStep={setStep}
      sheetRef={sheet}
      footer={
        <>
          {failure && (
            <p className="adk-error mr-auto self-center" role="alert" data-testid="wizard-failure">
              {failure}
            </p>
          )}
          {step > 0 && (
            <button type="button" className="adk-btn" disabled={busy} onClick={() => setStep(step - 1)}>
              Back
            </button>
          )}
          {blocked ? (
            <button type="button" className="adk-btn" onClick={onClose}>
              Close
            </button>
          ) : (
            <>
              <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
                Cancel
              </button>
              {last ? (
                <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void submit()}>
                  {busy ? 'Recording…' : 'Confirm Disposal'}
                </button>
              ) : (
                <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => setStep(step + 1)}>
                  Next: {steps[step + 1]}
                </button>
              )}
            </>
          )}
        </>
      }
    >
      {body}
      {confirmingDiscard && <DiscardConfirm onKeep={() => setConfirmingDiscard(false)} onDiscard={onClose} />}
    </WizardFrame>
  );
}
