// The statement of account of the active client: import a statement PDF, see its source,
// position and reporting-date control, review its movements and checks, and record the
// auditable decisions. Every change goes to the shell as a change of the client's
// evidence; the engines decide every figure and every refusal.
import { useEffect, useRef, useState } from 'react';
import { effectiveStream, effectiveTaxPeriod, effectiveType } from '../statement/checks.ts';
import { createSarsAccountEvidence } from '../statement/evidence.ts';
import { readVatsaStatement } from '../statement/reader.ts';
import type { SarsAccountEvidence, VatsaStatement, VatsaYearEndControl } from '../statement/types.ts';
import { createDefaultYearEndControl, evaluateYearEndControl } from '../statement/yearEnd.ts';
import type { VatClient } from '../store/records.ts';
import { EvidenceDetailSection } from './EvidenceDetailSection.tsx';
import {
  REVIEW_TEXTS,
  acceptInEvidence,
  changeYearEndControl,
  classifyInEvidence,
  rejectInEvidence,
  storeYearEndControl,
  supersedeInEvidence,
} from './evidenceChanges.ts';
import { ReviewActions, type ClassificationForm } from './ReviewActions.tsx';
import { ALL_TRANSACTIONS, parseSignedCents, type TransactionFilters } from './sarsTexts.ts';
import { PositionSummary, StatementPanels } from './StatementPanels.tsx';
import { IMPORT_TEXTS, planStatementImport } from './statementImport.ts';
import { YEAR_END_TEXTS, YearEndControlSection, YearEndStatusBadge, emptyItem, type NewItem } from './YearEndControlSection.tsx';
import './sarsAccount.css';
import { errorText } from '@tolvar/web/bridge';

export interface SarsAccountPageProps {
  client: VatClient;
  saveFeedback: string;
  onBack: () => void;
  onSave: () => void;
  updateSarsEvidence: (change: (evidence: SarsAccountEvidence) => SarsAccountEvidence) => void;
}

const evidenceOf = (client: VatClient): SarsAccountEvidence => client.sarsAccountEvidence ?? createSarsAccountEvidence();

function initialSelection(evidence: SarsAccountEvidence): string {
  const active = evidence.statements.find((statement) => statement.id === evidence.activeStatementId);
  return active?.id ?? evidence.statements[evidence.statements.length - 1]?.id ?? '';
}

function controlFor(client: VatClient, evidence: SarsAccountEvidence, statementId: string): VatsaYearEndControl {
  return evidence.yearEndControls.find((control) => control.statementId === statementId) ?? createDefaultYearEndControl(client, statementId);
}

export function SarsAccountPage({ client, saveFeedback, onBack, onSave, updateSarsEvidence }: SarsAccountPageProps) {
  const evidence = evidenceOf(client);
  const main = useRef<HTMLElement>(null);
  const [selectedId, setSelectedId] = useState(() => initialSelection(evidence));
  const [filters, setFilters] = useState<TransactionFilters>(ALL_TRANSACTIONS);
  const [transactionId, setTransactionId] = useState('');
  const [form, setForm] = useState<ClassificationForm>({ type: 'return', stream: 'vat', taxPeriod: '' });
  const [preparer, setPreparer] = useState('');
  const [reason, setReason] = useState('');
  const [replacement, setReplacement] = useState('');
  const [message, setMessage] = useState('');
  const [importing, setImporting] = useState(false);
  const [newItem, setNewItem] = useState<NewItem>(emptyItem);

  // What an import that ends later must see: the evidence and the reason as they are then.
  const latest = useRef({ evidence, reason, client });
  latest.current = { evidence, reason, client };
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    window.scrollTo(0, 0);
    main.current?.focus();
    return () => {
      mounted.current = false;
    };
  }, []);

  const selected: VatsaStatement | null =
    evidence.statements.find((statement) => statement.id === selectedId) ?? evidence.statements[evidence.statements.length - 1] ?? null;
  useEffect(() => {
    if (selectedId === '' || !evidence.statements.some((statement) => statement.id === selectedId)) {
      const next = initialSelection(evidence);
      if (next !== selectedId) setSelectedId(next);
    }
  }, [evidence, selectedId]);

  const transaction = selected?.model.transactions.find((candidate) => candidate.id === transactionId) ?? null;
  const control = selected ? controlFor(client, evidence, selected.id) : null;
  const result = selected && control ? evaluateYearEndControl(selected, control) : null;
  const reportingDateSet = control !== null && control.reportingDate.trim() !== '';

  function selectStatement(statementId: string) {
    setSelectedId(statementId);
    setTransactionId('');
  }

  function selectTransaction(id: string) {
    const picked = selected?.model.transactions.find((candidate) => candidate.id === id);
    if (!picked) return;
    setTransactionId(id);
    setForm({ type: effectiveType(picked), stream: effectiveStream(picked) ?? 'vat', taxPeriod: effectiveTaxPeriod(picked) ?? '' });
  }

  async function importFile(input: HTMLInputElement) {
    const file = input.files?.[0];
    if (!file) return;
    const name = preparer.trim();
    if (name === '') {
      setMessage(IMPORT_TEXTS.noPreparer);
      input.value = '';
      return;
    }
    setImporting(true);
    setMessage(IMPORT_TEXTS.reading);
    try {
      const read = await readVatsaStatement(new Uint8Array(await file.arrayBuffer()), file.name);
      // A page left during the read records nothing: the client it was opened for may no longer be active.
      if (!mounted.current) return;
      if (read.outcome !== 'extracted') {
        setMessage(IMPORT_TEXTS.notImported + read.message);
        return;
      }
      const now = latest.current;
      const facts = { preparer: name, reason: now.reason, now: new Date(), clientVatNumber: now.client.vatNumber };
      const plan = planStatementImport(now.evidence, read.document, facts);
      if (plan.evidence) {
        const planned = plan.evidence;
        updateSarsEvidence((current) =>
          current === now.evidence ? planned : (planStatementImport(current ?? createSarsAccountEvidence(), read.document, facts).evidence ?? current),
        );
      }
      if (plan.selectId !== null) selectStatement(plan.selectId);
      if (plan.clearReview) {
        setTransactionId('');
        setReason('');
      }
      setMessage(plan.message);
    } catch (error) {
      if (mounted.current) setMessage(IMPORT_TEXTS.notImported + errorText(error));
    } finally {
      if (mounted.current) setImporting(false);
      input.value = '';
    }
  }

  /** Runs a review operation on the evidence shown; a refusal becomes the page message and stores nothing. */
  function review(change: (evidence: SarsAccountEvidence) => SarsAccountEvidence, done: string): boolean {
    let next: SarsAccountEvidence;
    try {
      next = change(evidence);
    } catch (error) {
      setMessage(errorText(error));
      return false;
    }
    updateSarsEvidence(() => next);
    setReason('');
    setMessage(done);
    return true;
  }

  const action = () => ({ actionBy: preparer, reason, actionAt: new Date().toISOString() });

  function classify() {
    if (!selected || !transaction) {
      setMessage(REVIEW_TEXTS.selectTransaction);
      return;
    }
    review(
      (current) =>
        classifyInEvidence(current, selected.id, transaction.id, {
          confirmedType: form.type,
          confirmedStream: form.stream,
          confirmedTaxPeriod: form.taxPeriod.trim(),
          ...action(),
        }),
      REVIEW_TEXTS.classified,
    );
  }

  function updateControl(change: Partial<VatsaYearEndControl>, done?: string) {
    if (!selected) return;
    const statementId = selected.id;
    updateSarsEvidence((current) => storeYearEndControl(current, changeYearEndControl(controlFor(client, current, statementId), change)));
    if (done) setMessage(done);
  }

  function recordPreparation() {
    if (!selected || !control) return;
    if (control.preparedBy.trim() === '') {
      setMessage(YEAR_END_TEXTS.noPreparer);
      return;
    }
    const statementId = selected.id;
    const at = new Date().toISOString();
    updateSarsEvidence((current) => storeYearEndControl(current, { ...controlFor(client, current, statementId), preparedAt: at }));
    setMessage(YEAR_END_TEXTS.prepared);
  }

  function addItem() {
    if (!control) return;
    const cents = parseSignedCents(newItem.amount);
    const blank = [newItem.description, newItem.reason, newItem.evidenceReference, control.preparedBy].some((text) => text.trim() === '');
    if (cents === null || blank) {
      setMessage(YEAR_END_TEXTS.itemIncomplete);
      return;
    }
    const now = new Date();
    const item = {
      id: `${control.id}:item:${now.getTime().toString(36)}`,
      description: newItem.description.trim(),
      amountCents: cents,
      reason: newItem.reason.trim(),
      evidenceReference: newItem.evidenceReference.trim(),
      actionBy: control.preparedBy.trim(),
      createdAt: now.toISOString(),
    };
    updateControl({ reconcilingItems: [...control.reconcilingItems, item] }, YEAR_END_TEXTS.itemAdded);
    setNewItem(emptyItem());
  }

  const status = [saveFeedback, message].filter((text) => text !== '').join(' · ');
  return (
    <main ref={main} tabIndex={-1} className="vat-detail" aria-labelledby="sars-title" data-testid="sars-account-page">
      <header className="vat-detail__header">
        <div>
          <button type="button" className="vat-link" onClick={onBack}>
            ← Back to Vatdesk overview
          </button>
          <p className="vat-eyebrow">VATSA evidence and SARS account control</p>
          <h2 id="sars-title">SARS Account</h2>
          <p className="vat-strong">{client.clientName || 'Unnamed VAT client'}</p>
          <p className="vat-muted">
            Review payments, refunds, assessments and account controls. VATSA does not replace the detailed VAT201 declaration source.
          </p>
        </div>
        <div className="vat-detail__side">
          <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
            Save SARS account review
          </button>
          <p className="vat-muted" aria-live="polite" data-testid="sars-message">
            {status}
          </p>
        </div>
      </header>

      <StatementPanels evidence={evidence} statement={selected} importing={importing} onSelect={selectStatement} onImport={(input) => void importFile(input)} />

      {selected && result && (selected.reviewStatus === 'accepted' || selected.validationOutcome === 'ready_for_user_review') && (
        <PositionSummary statement={selected} result={result} reportingDateSet={reportingDateSet} />
      )}

      <section className="vat-section" aria-labelledby="sars-year-end-title">
        <p className="vat-eyebrow">03 · Reporting-date control</p>
        <div className="vat-card__title-row">
          <h3 id="sars-year-end-title">Year-end SARS account control</h3>
          {result && <YearEndStatusBadge status={result.status} />}
        </div>
        <p className="vat-muted">
          Processing date decides inclusion. Tax period, statement issue date and financial reporting date remain separate evidence. The raw SARS sign
          is never converted into an accounting label without an explicit preparer decision.
        </p>
        {selected && control && result ? (
          <YearEndControlSection
            control={control}
            result={result}
            newItem={newItem}
            onNewItem={setNewItem}
            onChange={(change) => updateControl(change)}
            onMessage={setMessage}
            onRecordPreparation={recordPreparation}
            onAddItem={addItem}
            onRemoveItem={(itemId) =>
              control &&
              updateControl({ reconcilingItems: control.reconcilingItems.filter((item) => item.id !== itemId) }, YEAR_END_TEXTS.itemRemoved)
            }
          />
        ) : (
          <p className="vat-muted">Import a supported VATSA statement to prepare the reporting-date SARS account control.</p>
        )}
      </section>

      {selected && (
        <EvidenceDetailSection
          statement={selected}
          filters={filters}
          onFilters={setFilters}
          selectedTransactionId={transaction?.id ?? ''}
          onSelectTransaction={selectTransaction}
        />
      )}

      <ReviewActions
        statements={evidence.statements}
        statement={selected}
        transaction={transaction}
        preparer={preparer}
        reason={reason}
        replacement={replacement}
        form={form}
        onPreparer={setPreparer}
        onReason={setReason}
        onReplacement={setReplacement}
        onForm={setForm}
        onClassify={classify}
        onAccept={() => selected && review((current) => acceptInEvidence(current, selected.id, action()), REVIEW_TEXTS.accepted)}
        onReject={() => selected && review((current) => rejectInEvidence(current, selected.id, action()), REVIEW_TEXTS.rejected)}
        onSupersede={() =>
          selected &&
          review(
            (current) => supersedeInEvidence(current, selected.id, { ...action(), supersededByStatementId: replacement.trim() }),
            REVIEW_TEXTS.superseded,
          )
        }
      />

      <footer className="vat-inline">
        <button type="button" className="vat-button" onClick={onBack}>
          Back to overview
        </button>
        <button type="button" className="vat-button vat-button--primary" onClick={onSave}>
          Save SARS account review
        </button>
      </footer>
    </main>
  );
}
