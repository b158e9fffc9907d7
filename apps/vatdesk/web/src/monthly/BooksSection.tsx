// Section B: the period's figures per books, classified signed adjustments and notes.
import { useCallback, useRef, useState } from 'react';
import { validateBooksFigures } from '../engine/books.ts';
import { finiteOrNull } from '../engine/amounts.ts';
import { formatRand } from '../lib/format.ts';
import { readAmountText } from '@tolvar/web/form/numberText.ts';
import { createBooksAdjustment, createEmptyBooksFigures } from '../store/factories.ts';
import type { BooksAdjustment, BooksFigures } from '../store/records.ts';
import { AdjustmentsTable } from './AdjustmentsTable.tsx';
import { AmountField } from '../components/AmountField.tsx';
import { LegacyEvidencePanel } from './LegacyEvidencePanel.tsx';
import { MonthlySection } from './MonthlySection.tsx';
import type { SectionProps } from './Vat201Section.tsx';

type BooksAmountKey = 'booksStandardRatedTurnover' | 'booksZeroRatedTurnover' | 'booksExemptIncome' | 'booksOutputVat' | 'booksInputVat';

const TURNOVER: ReadonlyArray<[BooksAmountKey, string]> = [
  ['booksStandardRatedTurnover', 'Standard-rated turnover'],
  ['booksZeroRatedTurnover', 'Zero-rated turnover'],
  ['booksExemptIncome', 'Exempt / non-supplies'],
];
const VAT_CONTROL: ReadonlyArray<[BooksAmountKey, string]> = [
  ['booksOutputVat', 'Output VAT per books'],
  ['booksInputVat', 'Input VAT per books'],
];

const booksOf = (books: BooksFigures | null | undefined): BooksFigures => books ?? createEmptyBooksFigures();

export function BooksSection({ period, update, say }: SectionProps) {
  const books = booksOf(period.books);
  const [component, setComponent] = useState<BooksAdjustment['component']>('output');
  const [classification, setClassification] = useState<BooksAdjustment['classification']>('output_reversal');
  const [amount, setAmount] = useState('');
  const [reason, setReason] = useState('');
  const changeBooks = (change: (books: BooksFigures) => BooksFigures) =>
    update((stored) => ({ ...stored, books: change(booksOf(stored.books)) }));

  function commitAmount(key: BooksAmountKey, label: string, value: number | null, nonNegative: boolean) {
    if (nonNegative && value !== null && value < 0) {
      say(`${label} cannot be negative. Record a signed reversal below with a classification and reason.`);
      return;
    }
    if (books[key] === value) return;
    changeBooks((stored) => ({ ...stored, [key]: value }));
  }

  function recordAdjustment() {
    const entry = readAmountText(amount, { negatives: true });
    if (entry.kind !== 'value' || entry.value === 0 || reason.trim() === '') {
      say('A classified books adjustment needs a non-zero signed amount and a clear reason.');
      return;
    }
    const adjustment = createBooksAdjustment({ component, classification, amount: entry.value, reason: reason.trim() });
    changeBooks((stored) => ({ ...stored, adjustments: [...stored.adjustments, adjustment] }));
    setAmount('');
    setReason('');
    say('Classified books VAT adjustment recorded.');
  }

  const adjustments = books.adjustments;
  // One removal for the table's whole life, so that typing elsewhere on the page does not redraw it.
  const latestChange = useRef(changeBooks);
  latestChange.current = changeBooks;
  const removeAdjustment = useCallback(
    (id: string) =>
      latestChange.current((stored) => ({ ...stored, adjustments: stored.adjustments.filter((entry) => entry.id !== id) })),
    [],
  );
  const warnings = validateBooksFigures(books);
  return (
    <MonthlySection
      letter="B"
      title="Books / management accounts"
      description="Capture the period figures used for the VAT control comparison. These are management-account values, not final signed financial statements."
    >
      <div className="vat-columns">
        <div>
          <h4>Turnover categories</h4>
          {TURNOVER.map(([key, label]) => (
            <AmountField key={key} label={label} value={finiteOrNull(books[key])} onCommit={(value) => commitAmount(key, label, value, false)} />
          ))}
        </div>
        <div>
          <h4>VAT control</h4>
          <p className="vat-muted">Ordinary output and input VAT fields are non-negative. Use the classified adjustment form below for signed reversals.</p>
          {VAT_CONTROL.map(([key, label]) => (
            <AmountField key={key} label={label} value={finiteOrNull(books[key])} onCommit={(value) => commitAmount(key, label, value, true)} />
          ))}
          <p>
            Adjusted books net VAT <strong className="vat-mono" data-testid="books-net">{formatRand(period.computed.booksNet)}</strong>
          </p>
          <p className="vat-muted vat-small">Output VAT less input VAT, after classified books adjustments.</p>
        </div>
      </div>
      {period.legacyMigrationEvidence !== undefined && (
        <LegacyEvidencePanel evidence={period.legacyMigrationEvidence} booksNetVat={books.booksNetVat} />
      )}
      <form
        className="vat-subpanel"
        aria-labelledby="adjustments-title"
        onSubmit={(event) => {
          event.preventDefault();
          recordAdjustment();
        }}
      >
        <h4 id="adjustments-title">Books reversals / adjustments</h4>
        <p className="vat-muted">
          Record signed reversals here with a component, classification and reason. The existing books and VAT calculations remain unchanged.
        </p>
        <div className="vat-form-row">
          <label className="vat-field">
            <span>Component</span>
            <select
              value={component}
              onChange={(event) => {
                const next = event.target.value as BooksAdjustment['component'];
                setComponent(next);
                setClassification(next === 'output' ? 'output_reversal' : 'input_reversal');
              }}
            >
              <option value="output">Output VAT</option>
              <option value="input">Input VAT</option>
            </select>
          </label>
          <label className="vat-field">
            <span>Classification</span>
            <select value={classification} onChange={(event) => setClassification(event.target.value as BooksAdjustment['classification'])}>
              <option value={component === 'output' ? 'output_reversal' : 'input_reversal'}>
                {component === 'output' ? 'Output reversal' : 'Input reversal'}
              </option>
              <option value="other_adjustment">Other classified adjustment</option>
            </select>
          </label>
          <label className="vat-field">
            <span>Signed amount</span>
            <input value={amount} inputMode="decimal" placeholder="For example: -500.00" onChange={(event) => setAmount(event.target.value)} />
          </label>
          <label className="vat-field">
            <span>Reason</span>
            <input value={reason} onChange={(event) => setReason(event.target.value)} />
          </label>
        </div>
        <button type="submit" className="vat-button">
          Record adjustment
        </button>
      </form>
      {adjustments.length > 0 && <AdjustmentsTable adjustments={adjustments} onRemove={removeAdjustment} />}
      {warnings.map((warning) => (
        <p key={warning} className="vat-text-warn">
          {warning}
        </p>
      ))}
      <label className="vat-field">
        <span>Books notes</span>
        <textarea rows={3} value={books.notes ?? ''} onChange={(event) => changeBooks((stored) => ({ ...stored, notes: event.target.value }))} />
      </label>
    </MonthlySection>
  );
}
