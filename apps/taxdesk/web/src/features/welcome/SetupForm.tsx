// The setup page: company, responsible person, financial year end and tax rate.
// Open workbook applies them, shows the workbook page at once and saves in the
// background under the current workbook's id (a new file when it has none).
import { useId, useState, type SyntheticEvent } from 'react';
import { commitTypedText } from '@tolvar/web/dateText.ts';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { percentDisplayText, percentRefusal, readPercentText } from '@tolvar/web/form/numberText.ts';
import { TrayButton } from '../../components/TrayButton.tsx';
import type { TaxWorkbook } from '../../engine/workbook.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

export interface SetupDraft {
  companyName: string;
  responsiblePerson: string;
  financialYearEnd: string;
  taxRate: string;
}

export interface SetupFormProps {
  initialDraft: SetupDraft | undefined;
  onDraftChange: (draft: SetupDraft) => void;
  onOpenGuide: () => void;
  onWorkbookOpened: () => void;
}

export function draftOf(workbook: TaxWorkbook): SetupDraft {
  return {
    companyName: workbook.companyName,
    responsiblePerson: workbook.responsiblePerson,
    financialYearEnd: workbook.financialYearEnd,
    taxRate: workbook.taxRate === null ? '' : percentDisplayText(workbook.taxRate),
  };
}

/** The typed rate as a percentage, when it reads as one above 0 and at most 100. */
export function typedTaxRate(rate: string): number | undefined {
  const reading = readPercentText(rate, { max: Number.MAX_VALUE });
  return reading.kind === 'value' && reading.value > 0 && reading.value <= 100 ? reading.value : undefined;
}

export function taxRateIsValid(rate: string): boolean {
  return typedTaxRate(rate) !== undefined;
}

// Why a typed rate cannot open the workbook; empty while nothing is typed.
function taxRateProblem(rate: string): string {
  const reading = readPercentText(rate, { max: Number.MAX_VALUE });
  if (reading.kind === 'blank') return '';
  if (reading.kind !== 'value') return percentRefusal(TAX_RATE_LABEL).replace(' The previous value has not changed.', '');
  return typedTaxRate(rate) === undefined ? 'Tax rate must be between 1% and 100%' : '';
}

const TAX_RATE_LABEL = 'Tax rate (%)';

export const YEAR_END_REFUSED = 'Enter the year end as a date between 01/01/1900 and 31/12/2100 (day first, as 28/02/2026, or 2026-02-28). The previous date was kept.';

export function SetupForm({ initialDraft, onDraftChange, onOpenGuide, onWorkbookOpened }: SetupFormProps) {
  const { currentWorkbook, updateWorkbook, saveWorkbook } = useTaxWorkbook();
  const [draft, setDraft] = useState<SetupDraft>(() => initialDraft ?? draftOf(currentWorkbook));
  const ids = useId();
  const change = (member: keyof SetupDraft, value: string) => {
    const next = { ...draft, [member]: value };
    setDraft(next);
    onDraftChange(next);
  };
  // The date field puts back text that is not a date it accepts; the form says why.
  const [yearEndRefused, setYearEndRefused] = useState(false);
  const checkTypedYearEnd = (event: SyntheticEvent) => {
    const field = event.target;
    if (!(field instanceof HTMLInputElement)) return;
    setYearEndRefused(commitTypedText(field.value, draft.financialYearEnd).kind === 'reject');
  };
  const rateValid = taxRateIsValid(draft.taxRate);
  const rateProblem = taxRateProblem(draft.taxRate);
  const ready = draft.companyName.trim() !== '' && draft.responsiblePerson.trim() !== '' && draft.financialYearEnd.trim() !== '' && rateValid;

  const openWorkbook = () => {
    const setup = {
      companyName: draft.companyName.trim(),
      responsiblePerson: draft.responsiblePerson.trim(),
      financialYearEnd: draft.financialYearEnd,
      taxRate: typedTaxRate(draft.taxRate) ?? 0,
      disclaimerAccepted: true,
      setupComplete: true,
    };
    updateWorkbook(setup);
    onWorkbookOpened();
    saveWorkbook({ ...currentWorkbook, ...setup }).catch((error: unknown) => console.error('Auto-save after setup completion failed', error));
  };

  return (
    <section className="tax-panel" data-guide-target="tax-setup" aria-labelledby={`${ids}-heading`}>
      <div className="tax-heading-row">
        <h1 id={`${ids}-heading`} className="tax-heading">
          Set up the workbook
        </h1>
        <button type="button" className="tax-button tax-button-small" data-guide-target="tax-guide-entry-setup" onClick={onOpenGuide}>
          Guide
        </button>
      </div>
      <p className="tax-subline">Company details first — then the tax pages open for this year's return.</p>
      <div className="tax-fields" data-guide-target="tax-setup-fields">
        <label className="tax-field" data-guide-target="tax-setup-company">
          <span>Company name</span>
          <input type="text" maxLength={50} value={draft.companyName} onChange={(event) => change('companyName', event.target.value)} />
        </label>
        <label className="tax-field">
          <span>Responsible person</span>
          <input type="text" maxLength={50} value={draft.responsiblePerson} onChange={(event) => change('responsiblePerson', event.target.value)} />
        </label>
        <label className="tax-field" onBlurCapture={checkTypedYearEnd} onKeyDownCapture={(event) => event.key === 'Enter' && checkTypedYearEnd(event)}>
          <span>Financial year end</span>
          <LiveDateInput
            className="tax-date"
            value={draft.financialYearEnd}
            aria-describedby={yearEndRefused ? 'tax-setup-fye-error' : undefined}
            onValueChange={(value) => {
              setYearEndRefused(false);
              change('financialYearEnd', value);
            }}
          />
          {yearEndRefused && (
            <span id="tax-setup-fye-error" role="alert" className="tax-warn-text">
              {YEAR_END_REFUSED}
            </span>
          )}
        </label>
        <label className="tax-field">
          <span>{TAX_RATE_LABEL}</span>
          <input
            type="text"
            inputMode="decimal"
            autoComplete="off"
            value={draft.taxRate}
            aria-invalid={rateProblem !== '' || undefined}
            aria-describedby={rateProblem !== '' ? 'tax-setup-rate-error' : undefined}
            onChange={(event) => change('taxRate', event.target.value)}
          />
          {rateProblem !== '' && (
            <span id="tax-setup-rate-error" role="alert" className="tax-warn-text">
              {rateProblem}
            </span>
          )}
        </label>
      </div>
      <TrayButton disabled={!ready} onClick={openWorkbook}>
        Open workbook
      </TrayButton>
    </section>
  );
}
