// The onboarding wizard a new company sees until its setup is complete: who the claimant
// is, the bulk tanks with their opening dips, the machines, and the finish. Every step is
// written through the store as it is taken, so leaving half-way resumes with what was
// entered.
import { useEffect, useRef, useState } from 'react';
import { errorText } from '@tolvar/web/bridge.ts';
import { NewTankForm, type NewTankFormProps } from '../../components/NewTankForm.tsx';
import { SelectField } from '../../components/SelectField.tsx';
import type { AssetType, Sector } from '../../lib/model/document.ts';
import {
  addAsset, addTankToDocument, canFinishSetup, createAsset, createTank, nextAssetCode, openingDipLitres, openingSourceAccountId,
} from '../../lib/model/setup.ts';
import { formatLitres } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { aboutYouErrors, BUSINESS_SECTORS, firstName, MACHINE_TYPES, vatDigits } from './aboutYou.ts';

export interface OnboardingWizardProps {
  onFinished(): void;
}

type Step = 'hello' | 'tanks' | 'assets' | 'done';
const STEPS: { id: Step; name: string }[] = [
  { id: 'hello', name: 'About you' },
  { id: 'tanks', name: 'Tanks' },
  { id: 'assets', name: 'Machines' },
  { id: 'done', name: 'Ready' },
];

export function OnboardingWizard({ onFinished }: OnboardingWizardProps) {
  const store = useDocument();
  const { doc, updateDoc } = store;
  const business = doc.business;
  const [step, setStep] = useState<Step>('hello');
  const [contactName, setContactName] = useState(business.contactName ?? '');
  const [companyName, setCompanyName] = useState(business.name ?? '');
  const [vatNumber, setVatNumber] = useState(business.vatNumber ?? '');
  const [sector, setSector] = useState<Sector>(business.sector ?? 'Farming');
  const [registered, setRegistered] = useState<boolean | null>(business.name?.trim() ? business.dieselRefundRegistered : null);
  const [errors, setErrors] = useState<string[]>([]);
  const [tankFormShown, setTankFormShown] = useState(doc.tanks.length === 0);
  const [machineName, setMachineName] = useState('');
  const [machineType, setMachineType] = useState<AssetType>('Tractor');
  const [machineErrors, setMachineErrors] = useState<string[]>([]);
  const [demoBusy, setDemoBusy] = useState(false);
  const [demoError, setDemoError] = useState<string | null>(null);
  const stepIndex = STEPS.findIndex((s) => s.id === step);
  const first = firstName(contactName);
  const heading = useRef<HTMLHeadingElement>(null);

  // On a move between steps the focus, left on nothing by the button that went, goes to the
  // new step's heading, unless a field of the step asked for it (step one's name, a new tank's name).
  const moved = useRef(false);
  useEffect(() => {
    const lost = !document.activeElement || document.activeElement === document.body;
    if (moved.current && lost) heading.current?.focus();
    moved.current = true;
  }, [step]);

  const next = () => {
    const found = aboutYouErrors({ contactName, companyName, vatNumber, registered });
    setErrors(found);
    if (found.length > 0) return;
    updateDoc((d) => ({
      ...d,
      business: {
        ...d.business, contactName: contactName.trim(), name: companyName.trim(), vatNumber: vatNumber.trim(), sector,
        dieselRefundRegistered: registered === true,
      },
    }));
    if (doc.tanks.length === 0) setTankFormShown(true);
    setStep('tanks');
  };

  const openDemo = async () => {
    setDemoBusy(true);
    setDemoError(null);
    try {
      const result = await store.openSampleDemo();
      if (result.ok) onFinished();
      else setDemoError(result.error);
    } catch (error) {
      setDemoError(errorText(error));
    } finally {
      setDemoBusy(false);
    }
  };

  const saveTank: NewTankFormProps['onSubmit'] = (draft) => {
    const built = createTank({
      existingTanks: doc.tanks, accounts: doc.accounts, movements: doc.movements,
      openingSourceAccountId: openingSourceAccountId(doc.accounts), draft,
    });
    if (!built.ok) return built.errors;
    updateDoc((d) => addTankToDocument(d, built.result));
    setTankFormShown(false);
    return [];
  };

  const addMachine = () => {
    const built = createAsset({ existingAssets: doc.assets, accounts: doc.accounts, name: machineName, assetType: machineType });
    if (!built.ok) {
      setMachineErrors(built.errors);
      return;
    }
    setMachineErrors([]);
    updateDoc((d) => addAsset(d, built.asset, built.accounts));
    setMachineName('');
  };

  const title = (text: string) => (
    <h1 ref={heading} tabIndex={-1} className="wizard-title outline-none">{text}</h1>
  );

  return (
    <div className="wizard-shell" data-testid="onboarding-wizard">
      <div className="wizard-panel">
        <div className="wizard-brand">
          <p className="wizard-eyebrow">Tolvar Fuelbook</p>
          <ol className="wizard-steps" aria-label="Setup progress">
            {STEPS.map((s, i) => (
              <li key={s.id} className={i === stepIndex ? 'wizard-step-active' : i < stepIndex ? 'wizard-step-done' : ''} aria-current={i === stepIndex ? 'step' : undefined}>
                {i + 1}. {s.name}
              </li>
            ))}
          </ol>
        </div>

        {step === 'hello' && (
          <section key="hello" className="wizard-section">
            {title('Hello. We would love to know more about you.')}
            <p className="wizard-lead">A few details so we can set up your fuelbook the way your farm or mine actually works. Takes a couple of minutes.</p>
            {errors.length > 0 && (
              <ul className="wizard-errors list-disc" role="alert" data-testid="wizard-errors">
                {errors.map((e) => <li key={e}>{e}</li>)}
              </ul>
            )}
            <div className="wizard-field">
              <label className="label" htmlFor="wizard-contact">What should we call you?</label>
              <input id="wizard-contact" className="input wizard-input" placeholder="e.g. Tolvaro" autoComplete="name" autoFocus
                value={contactName} onChange={(e) => setContactName(e.target.value)} />
            </div>
            <div className="wizard-field">
              <label className="label" htmlFor="wizard-company">Company or farm name</label>
              <input id="wizard-company" className="input wizard-input" placeholder="e.g. Tolvar (Pty) Ltd" autoComplete="organization"
                value={companyName} onChange={(e) => setCompanyName(e.target.value)} />
            </div>
            <div className="wizard-field">
              <label className="label" htmlFor="wizard-vat">VAT number</label>
              <input id="wizard-vat" className="input wizard-input" placeholder="10 digits" inputMode="numeric" maxLength={10}
                value={vatNumber} onChange={(e) => setVatNumber(vatDigits(e.target.value))}
                onPaste={(e) => {
                  // The pasted text may be longer than the field allows before its non-digits go.
                  e.preventDefault();
                  const field = e.currentTarget;
                  const typed = field.value.slice(0, field.selectionStart ?? field.value.length) + e.clipboardData.getData('text') + field.value.slice(field.selectionEnd ?? field.value.length);
                  setVatNumber(vatDigits(typed));
                }} />
            </div>
            <fieldset className="wizard-field m-0 border-0 p-0">
              <legend className="label">Where does the diesel work happen?</legend>
              <p className="wizard-note">SARS diesel refunds for on-land users cover farming, mining, and forestry (Schedule 6, Part 3).</p>
              <div className="wizard-choices wizard-choices--two" role="radiogroup" aria-label="Where does the diesel work happen?">
                {BUSINESS_SECTORS.map((s) => (
                  <button key={s.id} type="button" role="radio" aria-checked={sector === s.id}
                    className={`wizard-choice${sector === s.id ? ' wizard-choice-active' : ''}`} onClick={() => setSector(s.id)}>
                    <strong>{s.title}</strong>
                    <small>{s.note}</small>
                  </button>
                ))}
              </div>
            </fieldset>
            <fieldset className="wizard-field m-0 border-0 p-0">
              <legend className="label">SARS diesel refund registration</legend>
              <p className="wizard-note">Required for a claim. Choose No if you are still applying. You can update this later under Company.</p>
              <div className="wizard-choices wizard-choices--two" role="radiogroup" aria-label="SARS diesel refund registration">
                {([[true, 'Yes, registered'], [false, 'No, not yet']] as const).map(([value, label]) => (
                  <button key={label} type="button" role="radio" aria-checked={registered === value}
                    className={`wizard-choice${registered === value ? ' wizard-choice-active' : ''}`} onClick={() => setRegistered(value)}>
                    <strong>{label}</strong>
                  </button>
                ))}
              </div>
            </fieldset>
            <div className="wizard-actions">
              <button type="button" className="wizard-quiet" disabled={demoBusy} onClick={() => void openDemo()}>
                Prefer a sample farm? Open the separate demo
              </button>
              <button type="button" className="btn-primary" onClick={next}>Next</button>
            </div>
            {demoError && <p className="mt-3 text-sm text-red-700" role="alert">{demoError}</p>}
          </section>
        )}

        {step === 'tanks' && (
          <section key="tanks" className="wizard-section">
            {title(`${first ? `Nice to meet you, ${first}.` : 'Nice to meet you.'} Where is the diesel stored?`)}
            <p className="wizard-lead">Add each bulk tank. We give it a short code like TA1 for weekly sheets. The current dip becomes your opening stock.</p>
            {doc.tanks.length > 0 && (
              <ul className="wizard-list" data-testid="wizard-tanks">
                {doc.tanks.map((t) => (
                  <li key={t.id}>
                    <span><strong>{t.code}</strong>: {t.name}{t.location ? ` · ${t.location}` : ''}</span>
                    <span className="text-muted">Dip {formatLitres(openingDipLitres(t, doc.movements))}</span>
                  </li>
                ))}
              </ul>
            )}
            {tankFormShown ? (
              <NewTankForm existingTanks={doc.tanks} submitLabel="Save this tank" onSubmit={saveTank}
                onCancel={doc.tanks.length > 0 ? () => setTankFormShown(false) : undefined} />
            ) : (
              <button type="button" className="btn-secondary" onClick={() => setTankFormShown(true)}>Add another tank</button>
            )}
            <div className="wizard-actions">
              <button type="button" className="btn-secondary" onClick={() => setStep('hello')}>Back</button>
              <button type="button" className="btn-primary" disabled={!doc.tanks.some((t) => t.active)} onClick={() => setStep('assets')}>Next</button>
            </div>
          </section>
        )}

        {step === 'assets' && (
          <section key="assets" className="wizard-section">
            {title('What uses the diesel?')}
            <p className="wizard-lead">
              Add tractors, bakkies, pumps and other machines now, or skip and do it later. You can also connect the Tolvar Assetdesk when that link is ready.
            </p>
            {doc.assets.length > 0 && (
              <ul className="wizard-list" data-testid="wizard-assets">
                {doc.assets.map((a) => (
                  <li key={a.id}><span><strong>{a.code}</strong>: {a.name} ({a.assetType})</span></li>
                ))}
              </ul>
            )}
            <div className="wizard-box" role="group" aria-labelledby="wizard-add-machine">
              <h2 id="wizard-add-machine" className="mb-3 font-semibold">Add a machine</h2>
              {machineErrors.length > 0 && (
                <ul className="wizard-errors list-disc" role="alert">{machineErrors.map((e) => <li key={e}>{e}</li>)}</ul>
              )}
              <div className="grid gap-3 sm:grid-cols-2">
                <div>
                  <label className="label" htmlFor="wizard-machine-name">Name</label>
                  <input id="wizard-machine-name" className="input" placeholder="e.g. John Deere 6110" value={machineName}
                    onChange={(e) => setMachineName(e.target.value)}
                    onKeyDown={(e) => {
                      if (e.key === 'Enter') addMachine();
                    }} />
                </div>
                <div>
                  <span className="label" id="wizard-machine-type-label">Type</span>
                  <SelectField id="wizard-machine-type" ariaLabel="Type" value={machineType}
                    options={MACHINE_TYPES.map((type) => ({ value: type, label: `${type} → ${nextAssetCode(doc.assets, type)}` }))}
                    onChange={(value) => setMachineType(value as AssetType)} />
                </div>
              </div>
              <button type="button" className="btn-primary mt-3" onClick={addMachine}>Add machine</button>
            </div>
            <div className="wizard-box wizard-box--dashed">
              <h2 className="font-semibold">Tolvar Assetdesk</h2>
              <p className="mt-1 text-sm text-muted">Pull machines straight from your ADK so codes stay in sync. Feature coming soon; for now, add machines here or skip.</p>
              <button type="button" className="btn-secondary mt-3" disabled>Connect ADK (coming soon)</button>
            </div>
            <div className="wizard-actions">
              <button type="button" className="btn-secondary" onClick={() => setStep('tanks')}>Back</button>
              <button type="button" className="btn-primary" onClick={() => setStep('done')}>{doc.assets.length === 0 ? 'Skip for now' : 'Next'}</button>
            </div>
          </section>
        )}

        {step === 'done' && (
          <section key="done" className="wizard-section">
            {title(first ? `You are set, ${first}.` : 'You are set.')}
            <p className="wizard-lead">
              {business.name} is ready. Next up: weekly sheets per tank, then reconcile to the dips, just like a bank statement for diesel.
            </p>
            <div className="wizard-box space-y-1 text-sm" data-testid="wizard-summary">
              <p><strong>Company:</strong> {business.name} · {business.sector}</p>
              <p><strong>Tanks:</strong> {doc.tanks.map((t) => t.code).join(', ') || 'none'}</p>
              <p><strong>Machines:</strong> {doc.assets.map((a) => a.code).join(', ') || 'add later on registers'}</p>
            </div>
            <div className="wizard-actions">
              <button type="button" className="btn-secondary" onClick={() => setStep('assets')}>Back</button>
              <button type="button" className="btn-primary" disabled={!canFinishSetup(doc)}
                onClick={() => {
                  updateDoc((d) => ({ ...d, onboardingComplete: true }));
                  onFinished();
                }}>
                Open my logbook
              </button>
            </div>
          </section>
        )}

        <p className="wizard-local">Local-only on this computer.</p>
      </div>
    </div>
  );
}
