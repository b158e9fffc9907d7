// Section A: the active VAT201, its source history and reasoned manual corrections.
import { useState } from 'react';
import { textOf, textsOf } from '../engine/amounts.ts';
import { findResolvingOverride, listImportReviewItems } from '../engine/importReview.ts';
import type { ComputedPeriod } from '../engine/monthly.ts';
import { formatLocalDateTime } from '../lib/format.ts';
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { VAT201_BOX_ORDER, boxCodeOfField, formatOverrideValue } from '../review/boxGroups.ts';
import { Vat201ImportReviewPanel } from '../review/Vat201ImportReviewPanel.tsx';
import { Vat201ValuesPanel } from '../review/Vat201ValuesPanel.tsx';
import type { VatPeriod } from '../store/records.ts';
import type { StoredMember } from '@tolvar/web/storedJson.ts';
import { VAT201_BOX_FIELDS, vat201BoxTitle, type Vat201BoxCode } from '../vat201/boxes.ts';
import { recordManualOverride } from '../vat201/overrides.ts';
import { MonthlySection } from './MonthlySection.tsx';

export interface SectionProps {
  period: ComputedPeriod;
  update: (change: (period: VatPeriod) => VatPeriod) => boolean;
  say: (message: string) => void;
}

const actorOf = (actor: StoredMember) => (textOf(actor) === '' ? 'Local user' : textOf(actor));

function SourceHistory({ period }: { period: ComputedPeriod }) {
  const sources = period.vat201Sources;
  return (
    <div className="vat-subpanel">
      <h4>Source history</h4>
      <p className="vat-muted">
        Active and superseded source records remain visible. A replacement never applies an older source's override to the new active return.
      </p>
      {sources.length === 0 ? (
        <p>Legacy imported values have no detailed source-history record.</p>
      ) : (
        <ul className="vat-list">
          {sources.map((source) => (
            <li key={source.id}>
              <p>
                <strong>{source.sourceFileName}</strong>{' '}
                <span className={`vat-badge vat-badge--${source.active ? 'done' : 'neutral'}`}>{source.active ? 'Active source' : 'Superseded'}</span>
              </p>
              <p className="vat-muted vat-small">
                Imported {formatLocalDateTime(source.importedAt, textOf(source.importedAt))} · confidence {source.parserConfidence}
                {textOf(source.actionBy) !== '' ? ` · ${source.actionBy}` : ''}
              </p>
              {textOf(source.replacementReason) !== '' && <p className="vat-small">Replacement reason: {source.replacementReason}</p>}
              {textsOf(source.parserWarnings).map((warning) => {
                const override = findResolvingOverride(period, warning, source.id);
                return (
                  <p key={warning} className="vat-small">
                    {warning} —{' '}
                    {override
                      ? `Resolved by ${actorOf(override.actionBy)} on ${formatLocalDateTime(override.changedAt, textOf(override.changedAt))}: ${override.reason}`
                      : source.active
                        ? 'Current review evidence'
                        : 'Historical source evidence'}
                  </p>
                );
              })}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function OverrideForm({ period, update, say }: SectionProps) {
  const openItem = listImportReviewItems(period).find((item) => !item.resolved && item.boxCode !== null);
  const [box, setBox] = useState<Vat201BoxCode>(openItem?.boxCode ?? '20');
  const [value, setValue] = useState('');
  const [reason, setReason] = useState('');

  function record() {
    const entry = readAmountText(value, { negatives: true });
    if (entry.kind !== 'value') {
      say('Enter a valid numeric replacement value, including zero only when the source shows zero.');
      return;
    }
    if (reason.trim() === '') {
      say('Explain why the manual VAT201 value is supported by the source.');
      return;
    }
    const field = VAT201_BOX_FIELDS[box];
    const concerned = listImportReviewItems(period).some((item) => !item.resolved && item.field === field);
    const done = update((stored) => recordManualOverride(stored, field, entry.value, reason, 'Local user'));
    if (!done) return;
    setValue('');
    setReason('');
    say(
      concerned
        ? `Box ${box} correction recorded. The matching active-source review item is resolved and the original evidence is retained.`
        : `Box ${box} manual override recorded with source-linked evidence.`,
    );
  }

  return (
    <form
      className="vat-subpanel"
      aria-labelledby="override-title"
      onSubmit={(event) => {
        event.preventDefault();
        record();
      }}
    >
      <h4 id="override-title">Record manual VAT201 correction</h4>
      <p className="vat-muted">
        Use only a numeric value supported by the source VAT201. There is no confirmed-blank action. Do not enter zero unless the source shows zero.
      </p>
      <label className="vat-field">
        <span>VAT201 box</span>
        <select value={box} onChange={(event) => setBox(event.target.value as Vat201BoxCode)}>
          {VAT201_BOX_ORDER.map((code) => (
            <option key={code} value={code}>
              {vat201BoxTitle(code)}
            </option>
          ))}
        </select>
      </label>
      <label className="vat-field">
        <span>Current value</span>
        <input value={value} inputMode="decimal" onChange={(event) => setValue(event.target.value)} />
      </label>
      <label className="vat-field">
        <span>Reason and supporting evidence</span>
        <input value={reason} placeholder="For example: agreed to the signed source VAT201" onChange={(event) => setReason(event.target.value)} />
      </label>
      <button type="submit" className="vat-button">
        Record override
      </button>
    </form>
  );
}

function OverrideEvidence({ period }: { period: ComputedPeriod }) {
  const overrides = period.vat201ManualOverrides;
  if (overrides.length === 0) return null;
  const sources = period.vat201Sources;
  return (
    <div className="vat-subpanel">
      <h4>Manual override evidence</h4>
      <ul className="vat-list">
        {overrides.map((override) => {
          const code = boxCodeOfField(override.field);
          const source = sources.find((entry) => entry.id === override.sourceId);
          const sourceText = source?.sourceFileName || override.sourceId || 'legacy source';
          return (
            <li key={override.id}>
              <p className="vat-strong">{code ? vat201BoxTitle(code) : override.field}</p>
              <p>
                Original {formatOverrideValue(override.originalValue, code)} → current {formatOverrideValue(override.currentValue, code)}
              </p>
              <p className="vat-muted vat-small">
                {override.reason} · {actorOf(override.actionBy)} · {formatLocalDateTime(override.changedAt, textOf(override.changedAt))} · source{' '}
                {sourceText}
              </p>
            </li>
          );
        })}
      </ul>
    </div>
  );
}

export function Vat201Section(props: SectionProps) {
  const { period } = props;
  return (
    <MonthlySection
      letter="A"
      title="VAT201 submitted"
      description="Review the active declaration values, source history and every manual correction without replacing the original source evidence."
    >
      {period.vat201Imported !== true ? (
        <p>No VAT201 has been imported for this period. Return to the overview to upload the SARS-generated VAT201 PDF.</p>
      ) : (
        <div className="vat-columns">
          <Vat201ValuesPanel values={period.vat201} sourceFileName={period.vat201SourceFileName} manuallyEdited={period.vat201ManuallyEdited} />
          <div className="vat-stack">
            <Vat201ImportReviewPanel period={period} />
            <SourceHistory period={period} />
            <OverrideForm {...props} />
            <OverrideEvidence period={period} />
          </div>
        </div>
      )}
    </MonthlySection>
  );
}
