// The guided setup: who the file is for, when the financial year ends and how often
// the client submits VAT; nothing is created until the last button.
import { useEffect, useState, type ReactNode } from 'react';
import { ActionButton } from '../components/ActionButton.tsx';
import { normaliseVatNumber } from '../engine/vatNumbers.ts';
import { monthName, setupPlanText } from '../store/periods.ts';
import type { SetupValue } from './setupValue.ts';
import { SUBMISSION_CYCLES, parseYearText, stepYear, yearFieldText } from './cycles.ts';

const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

export interface ClientSetupFormProps {
  value: SetupValue;
  onChange: (value: SetupValue) => void;
  onBack: () => void;
  onCreate: () => void;
}

function SetupStep({ number, title, detail, children }: { number: number; title: string; detail: string; children: ReactNode }) {
  return (
    <div className="vat-step">
      <span className="vat-step__number" aria-hidden="true">
        {number}
      </span>
      <div className="vat-step__body">
        <h3>{title}</h3>
        <p className="vat-muted">{detail}</p>
        {children}
      </div>
    </div>
  );
}

export function ClientSetupForm({ value, onChange, onBack, onCreate }: ClientSetupFormProps) {
  const [yearText, setYearText] = useState(String(value.financialYear));
  useEffect(() => setYearText(String(value.financialYear)), [value.financialYear]);
  const set = (change: Partial<SetupValue>) => onChange({ ...value, ...change });

  function commitYearText() {
    const year = parseYearText(yearText);
    if (year === null) setYearText(String(value.financialYear));
    else set({ financialYear: year });
  }

  return (
    <section className="vat-card vat-setup" aria-labelledby="setup-title">
      <header>
        <p className="vat-eyebrow">Guided setup · about one minute</p>
        <h2 id="setup-title">Set up a VAT client</h2>
        <p className="vat-muted">
          Tell Tolvar who the file belongs to, when the financial year ends, and how often the client submits VAT. You can review the
          periods before anything is created.
        </p>
      </header>
      <SetupStep number={1} title="Who is this VAT file for?" detail="These details appear on the working paper and help check each VAT201.">
        <label className="vat-field">
          <span>
            Client name <span className="vat-text-danger">*</span>
          </span>
          <input
            value={value.clientName}
            placeholder="e.g. Demo Farming (Pty) Ltd"
            autoComplete="organization"
            aria-describedby="setup-name-hint"
            onChange={(event) => set({ clientName: event.target.value })}
          />
          <small id="setup-name-hint">Required before the client can be created.</small>
        </label>
        <label className="vat-field">
          <span>VAT number</span>
          <input
            value={value.vatNumber}
            inputMode="numeric"
            maxLength={10}
            placeholder="e.g. 4123456789"
            aria-describedby="setup-vat-hint"
            onChange={(event) => set({ vatNumber: normaliseVatNumber(event.target.value) })}
          />
          <small id="setup-vat-hint">Optional now. Tolvar compares it with every uploaded VAT201.</small>
        </label>
      </SetupStep>
      <SetupStep
        number={2}
        title="When does the financial year end?"
        detail="Choose the last month and the year printed on the annual financial statements."
      >
        <div className="vat-field">
          <span id="setup-month-label">Year-end month</span>
          <div className="vat-months" role="group" aria-labelledby="setup-month-label">
            {SHORT_MONTHS.map((label, index) => (
              <button
                key={label}
                type="button"
                className="vat-toggle"
                aria-pressed={value.financialYearEndMonth === index + 1}
                aria-label={`${monthName(index + 1)} year-end`}
                onClick={() => set({ financialYearEndMonth: index + 1 })}
              >
                {label}
              </button>
            ))}
          </div>
        </div>
        <div className="vat-field">
          <label htmlFor="setup-year">Financial year</label>
          <div className="vat-year">
            <button
              type="button"
              className="vat-button"
              aria-label="Previous financial year"
              onClick={() => set({ financialYear: stepYear(value.financialYear, -1) })}
            >
              −
            </button>
            <input
              id="setup-year"
              value={yearText}
              inputMode="numeric"
              onChange={(event) => setYearText(yearFieldText(event.target.value))}
              onBlur={commitYearText}
              onKeyDown={(event) => {
                if (event.key === 'Enter') commitYearText();
              }}
            />
            <button
              type="button"
              className="vat-button"
              aria-label="Next financial year"
              onClick={() => set({ financialYear: stepYear(value.financialYear, 1) })}
            >
              +
            </button>
          </div>
        </div>
        <p>
          Selected:{' '}
          <strong>
            {monthName(value.financialYearEndMonth)} {value.financialYear}
          </strong>
        </p>
      </SetupStep>
      <SetupStep number={3} title="How often does the client submit VAT?" detail="Pick the option that matches the client's SARS registration.">
        <div className="vat-cycles">
          {SUBMISSION_CYCLES.map((cycle) => (
            <button
              key={cycle.value}
              type="button"
              className="vat-toggle vat-cycle"
              aria-pressed={value.periodType === cycle.value}
              onClick={() => set({ periodType: cycle.value })}
            >
              <span className="vat-strong">{cycle.title}</span>
              <span className="vat-muted">{cycle.detail}</span>
              <span className="vat-count-badge">{cycle.badge}</span>
            </button>
          ))}
        </div>
      </SetupStep>
      <footer className="vat-setup__footer">
        <div>
          <p className="vat-eyebrow">
            <span aria-hidden="true">✓ </span>What Tolvar will create
          </p>
          <p className="vat-strong">{setupPlanText(value.financialYear, value.financialYearEndMonth, value.periodType)}</p>
          <p className="vat-muted">Nothing is created until you select “Create client &amp; periods”.</p>
        </div>
        <div className="vat-setup__buttons">
          <button type="button" className="vat-button" onClick={onBack}>
            Back
          </button>
          <ActionButton disabled={value.clientName.trim() === ''} onClick={onCreate}>
            Create client &amp; periods
          </ActionButton>
        </div>
      </footer>
    </section>
  );
}
