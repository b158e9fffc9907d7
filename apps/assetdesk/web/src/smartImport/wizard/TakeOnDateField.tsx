// The take-on date: the date field, its confirm button and whether it is confirmed.
import { useId } from 'react';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { confirmedTakeOnDate, confirmTakeOnDate, editTakeOnDate, type SmartImportWizardState } from './wizardState.ts';

export interface TakeOnDateFieldProps {
  wizard: SmartImportWizardState;
  onChange(next: SmartImportWizardState): void;
  hint: string;
}

export function TakeOnDateField({ wizard, onChange, hint }: TakeOnDateFieldProps) {
  const id = useId();
  const confirmed = confirmedTakeOnDate(wizard);
  return (
    <div className="space-y-1" data-testid="take-on-date">
      <label htmlFor={id} className="text-sm font-semibold">
        Take-on date
      </label>
      <div className="flex flex-wrap items-center gap-2">
        <div className="w-44">
          <LiveDateInput id={id} className="adk-input" value={wizard.confirmedTakeOnDate} onValueChange={(value) => onChange(editTakeOnDate(wizard, value))} />
        </div>
        <button type="button" className="adk-btn" onClick={() => onChange(confirmTakeOnDate(wizard))}>
          Confirm take-on date
        </button>
        <span className={`text-sm font-semibold ${confirmed ? 'text-green-700' : 'text-amber-700'}`} data-testid="take-on-state">
          {confirmed ? `Confirmed: ${confirmed}` : 'Confirmation required'}
        </span>
      </div>
      <p className="adk-muted text-xs">{hint}</p>
    </div>
  );
}
