// The current tax tab: accounting profit, tax attributes, tax rules, the permanent and
// temporary differences, the worksheets, taxable income and the tax balance. Every
// input that current tax rests on recompiles the workbook right after it changes.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { AdjustmentRow, TaxBalanceInputs, TaxWorkbook } from '../engine/workbook.ts';
import { MetricCard } from '../components/MetricCard.tsx';
import { formatMoney, formatPercentage } from '../engine/moneyText.ts';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { AssessedLossWorksheet } from '../worksheets/AssessedLossWorksheet.tsx';
import { CgtWorksheet } from '../worksheets/CgtWorksheet.tsx';
import { FarmingWorksheet } from '../worksheets/FarmingWorksheet.tsx';
import { generatedLineAmount } from '../worksheets/GeneratedLinesTable.tsx';
import { TaxRulesPanel } from '../worksheets/TaxRulesPanel.tsx';
import { WorksheetDialog } from '../worksheets/WorksheetDialog.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { autoPullDeferredRows } from './autoPullDeferredRows.ts';
import { PERMANENT_ITEM_OPTIONS, TEMPORARY_ITEM_OPTIONS } from './differenceCatalogue.ts';
import { differenceLinkGroups, newDifferenceRow, sumRowAmounts, type DifferenceList } from './differenceRows.ts';
import { DifferenceTable } from './DifferenceTable.tsx';
import { SummaryLine } from './SummaryLine.tsx';
import { useChangeCount } from '../lib/useChangeCount.ts';

export type WorksheetHelper = 'cgt' | 'farming';
export type GuideSection = 'assessed-loss' | 'cgt' | 'farming';

export interface CurrentTaxPageProps {
  initialHelper?: string;
  helperRequest?: { helper: string | null };
  onHelperChange?: (helper: WorksheetHelper | null) => void;
  onOpenGuide?: (section: GuideSection) => void;
  suppressInitialCompile?: boolean;
}

function tableActions(list: DifferenceList, writeRows: (list: DifferenceList, edit: (rows: AdjustmentRow[]) => AdjustmentRow[]) => void) {
  return {
    onAdd: () => writeRows(list, (rows) => [...rows, newDifferenceRow(list)]),
    onUpdate: (id: string, change: Partial<AdjustmentRow>) => writeRows(list, (rows) => rows.map((row) => (row.id === id ? { ...row, ...change } : row))),
    onDelete: (id: string) => writeRows(list, (rows) => rows.filter((row) => row.id !== id)),
  };
}

const LEGACY_PARAGRAPH_12_WARNING = 'Ignored while the Farming worksheet applies';

export function CurrentTaxPage({ initialHelper, helperRequest, onHelperChange, onOpenGuide, suppressInitialCompile = false }: CurrentTaxPageProps) {
  const { currentWorkbook, compiledOutput, updateWorkbook, compileWorkbook } = useTaxWorkbook();
  const [helper, setHelper] = useState<WorksheetHelper | null>(initialHelper === 'cgt' || initialHelper === 'farming' ? initialHelper : null);
  const [summaryHidden, setSummaryHidden] = useState(false);
  const assessedLossHeading = useRef<HTMLDivElement>(null);
  const inputs = currentWorkbook.currentTax;
  const balance = inputs.taxBalance;
  const development = inputs.capitalDevelopment;
  const compiled = compiledOutput.currentTax;
  const farming = compiled.capitalDevelopment.farmingLimit;

  const openHelper = (next: WorksheetHelper | null) => {
    setHelper(next);
    onHelperChange?.(next);
  };

  // A request from the shell: open the worksheet it names, or none.
  const lastRequest = useRef(helperRequest);
  useLayoutEffect(() => {
    if (!helperRequest || helperRequest === lastRequest.current) return;
    lastRequest.current = helperRequest;
    const next = helperRequest.helper === 'cgt' || helperRequest.helper === 'farming' ? helperRequest.helper : null;
    setHelper(next);
    onHelperChange?.(helperRequest.helper as WorksheetHelper | null);
    if (helperRequest.helper === 'assessed-loss') requestAnimationFrame(() => assessedLossHeading.current?.scrollIntoView({ block: 'start' }));
  }, [helperRequest, onHelperChange]);

  // Recompile right after any input of current tax changes, and once on the first visit.
  // The store replaces only the records along an edited path, so a changed reference
  // is a changed input.
  const compileInputs = [
    inputs.accountingProfit,
    inputs.permanentDifferences,
    inputs.temporaryDifferences,
    inputs.assessedLossBroughtForward,
    inputs.assessedLossDeferredTax,
    development.openingBalance,
    development.currentYearAdditions,
    development.utilisedCurrentYear,
    inputs.cgt,
    development.farmingLimit,
    balance.withholdingTax,
    balance.provisional1,
    balance.provisional2,
    balance.priorYearUnderProvision,
    balance.openingTaxBalance,
    balance.priorYearRefundOrPayment,
    inputs.donationsBroughtForward,
  ];
  const compileKey = useChangeCount(compileInputs);
  const compiledKey = useRef<number | undefined>(suppressInitialCompile ? compileKey : undefined);
  // Before the browser paints: the stale-figures banner that the edit raised is gone
  // again in the same frame, so typing neither flashes it nor lays the page out twice.
  useLayoutEffect(() => {
    if (compiledKey.current === compileKey) return;
    compiledKey.current = compileKey;
    compileWorkbook();
  }, [compileKey, compileWorkbook]);

  // The handlers read the latest workbook, so the rows (which keep them between
  // renders) never act on an older list.
  const latest = useRef(currentWorkbook);
  latest.current = currentWorkbook;
  const rowsOf = (workbook: TaxWorkbook, list: DifferenceList): AdjustmentRow[] => workbook.currentTax[list];
  const rows = (list: DifferenceList) => rowsOf(currentWorkbook, list);
  const writeRows = useCallback(
    (list: DifferenceList, edit: (rows: AdjustmentRow[]) => AdjustmentRow[]) => {
      const workbook = latest.current;
      const before = rowsOf(workbook, list);
      const next = edit(before);
      if (list === 'temporaryDifferences') {
        const schedule = autoPullDeferredRows(before, next, workbook.deferredTax.schedule);
        if (schedule) {
          updateWorkbook({ currentTax: { temporaryDifferences: next }, deferredTax: { schedule } });
          return;
        }
      }
      updateWorkbook({ currentTax: list === 'permanentDifferences' ? { permanentDifferences: next } : { temporaryDifferences: next } });
    },
    [updateWorkbook],
  );
  const permanentActions = useMemo(() => tableActions('permanentDifferences', writeRows), [writeRows]);
  const temporaryActions = useMemo(() => tableActions('temporaryDifferences', writeRows), [writeRows]);
  const linkGroups = useMemo(() => differenceLinkGroups(currentWorkbook.deferredTax.schedule, rows('temporaryDifferences')), [currentWorkbook.deferredTax.schedule, inputs.temporaryDifferences]);

  const accountingProfit = inputs.accountingProfit;
  const permanentTotal = sumRowAmounts(rows('permanentDifferences'));
  const donations = compiled.section18A;
  const beforeLoss = accountingProfit + permanentTotal + compiled.temporaryTotal + compiled.cgt.adjustmentTotal + farming.adjustmentTotal + donations.adjustment;
  const closingDevelopment = development.openingBalance + development.currentYearAdditions - development.utilisedCurrentYear;
  // Withholding tax is a payment towards the year's tax, not part of its expense.
  const totalExpense = compiled.currentTax + balance.priorYearUnderProvision;
  const rateText = compiled.taxRateValidation.valid ? formatPercentage(compiled.rate) : `${String(currentWorkbook.taxRate ?? '')}%`;
  const legacyIgnored = compiled.temporaryDifferences.some((row) => row.warning.startsWith(LEGACY_PARAGRAPH_12_WARNING));

  const amountField = (label: string, ariaLabel: string, value: number, write: (value: number) => void, guideTarget?: string) => (
    <label className="tax-field">
      <span>{label}</span>
      <AmountInput value={value} ariaLabel={ariaLabel} onCommit={write} guideTarget={guideTarget} />
    </label>
  );
  const writeDevelopment = (field: 'openingBalance' | 'currentYearAdditions' | 'utilisedCurrentYear') => (value: number) => updateWorkbook({ currentTax: { capitalDevelopment: { [field]: value } } });
  const writeBalance = (field: keyof TaxBalanceInputs) => (value: number) => updateWorkbook({ currentTax: { taxBalance: { [field]: value } } });

  return (
    <div className="tax-page tax-current">
      <section className="tax-summary-strip" data-guide-target="tax-current-summary" aria-label="Current tax summary">
        <button type="button" className="tax-button tax-button-small" onClick={() => setSummaryHidden((was) => !was)}>
          {summaryHidden ? 'Show summary' : 'Hide summary'}
        </button>
        {!summaryHidden && (
          <div className="tax-metrics">
            <MetricCard label="Accounting profit" value={formatMoney(accountingProfit)} />
            <MetricCard label="Permanent differences" value={formatMoney(permanentTotal)} />
            <MetricCard label="Temporary differences" value={formatMoney(compiled.temporaryTotal)} />
            <MetricCard label="Taxable income before assessed loss" value={formatMoney(beforeLoss)} />
            <MetricCard label="Tax rate" value={rateText} />
            <MetricCard label="Current tax" value={formatMoney(compiled.currentTax)} />
          </div>
        )}
      </section>

      {!compiled.taxRateValidation.valid && (
        <p role="alert" className="tax-alert">
          {compiled.taxRateValidation.message}
        </p>
      )}

      <section className="tax-panel" data-guide-target="tax-accounting-profit">
        <label className="tax-field">
          <span>Net profit before tax (per income statement)</span>
          <AmountInput value={accountingProfit} ariaLabel="Net profit before tax" guideTarget="tax-current-profit" onCommit={(value) => updateWorkbook({ currentTax: { accountingProfit: value } })} />
          <span className="tax-muted tax-small">Enter the accounting profit or loss before income tax.</span>
          {accountingProfit < 0 && <span className="tax-warn-text">Negative value — loss-making entity.</span>}
        </label>
      </section>

      <section className="tax-panel" aria-label="Tax attributes">
        <h3 className="tax-panel-title">Tax attributes</h3>
        <label className="tax-field">
          <span>Opening assessed loss (prior year closing)</span>
          <AmountInput value={inputs.assessedLossBroughtForward} ariaLabel="Opening assessed loss" onCommit={(value) => updateWorkbook({ currentTax: { assessedLossBroughtForward: value } })} />
        </label>
        <label className="tax-field">
          <span>Section 18A donations brought forward (prior year excess)</span>
          <AmountInput
            value={inputs.donationsBroughtForward}
            ariaLabel="Donations brought forward"
            validate={(value) => (value < 0 ? 'Enter the donations brought forward as a positive amount.' : undefined)}
            onCommit={(value) => updateWorkbook({ currentTax: { donationsBroughtForward: value } })}
          />
          <span className="tax-muted tax-small">Deducted this year within the 10% limit, together with this year's donations.</span>
        </label>
        <details className="tax-collapsible" data-guide-target="tax-capital-development-disclosure">
          <summary>
            Capital development <span className="tax-muted">Opening, additions, utilised — closing {formatMoney(closingDevelopment)}.</span>
          </summary>
          <div className="tax-fields">
            <label className="tax-field">
              <span>Capital development — opening balance</span>
              <AmountInput value={development.openingBalance} ariaLabel="Capital development opening balance" onCommit={writeDevelopment('openingBalance')} />
            </label>
            <label className="tax-field">
              <span>Capital development — additions this year</span>
              <AmountInput value={development.currentYearAdditions} ariaLabel="Capital development additions this year" onCommit={writeDevelopment('currentYearAdditions')} />
            </label>
            <label className="tax-field">
              <span>Capital development — utilised this year</span>
              <AmountInput value={development.utilisedCurrentYear} ariaLabel="Capital development utilised this year" onCommit={writeDevelopment('utilisedCurrentYear')} />
            </label>
            <div className="tax-field">
              <span>Capital development — closing balance</span>
              <span className="tax-figure">{formatMoney(closingDevelopment)}</span>
            </div>
          </div>
        </details>
        <details className="tax-collapsible" data-guide-target="tax-farming-disclosure">
          <summary>
            Farming profit limit <span className="tax-muted">First Schedule paragraph 12 worksheet.</span>
          </summary>
          <button type="button" className="tax-button" data-guide-target="tax-farming-open" onClick={() => openHelper('farming')}>
            Work out farming profit limit
          </button>
        </details>
        {farming.useAllowedDeduction && Math.abs(farming.adjustmentTotal) > 0.5 && (
          <div className="tax-note" role="note">
            <strong>Farming worksheet is driving the capital development deduction.</strong>{' '}
            Limited capital development (First Schedule paragraph 12) of {formatMoney(farming.allowedLimitedCapitalDevelopmentDeduction)} is deducted in the taxable income computation below. Qualifying
            balance carried forward: {formatMoney(farming.capitalDevelopmentQualifyingBalanceCarriedForward)}.
          </div>
        )}
        {legacyIgnored && (
          <div className="tax-warn-box" role="note">
            <strong>Legacy Paragraph 12 row ignored</strong> The Farming worksheet already applies this deduction. The visible legacy manual row is excluded from taxable income; remove it to avoid future
            duplicate entry.
          </div>
        )}
      </section>

      <TaxRulesPanel />

      <DifferenceTable
        targetId="tax-permanent-differences"
        title="Permanent differences"
        subtext="Items that are never deductible or taxable — they do not reverse."
        rows={rows('permanentDifferences')}
        options={PERMANENT_ITEM_OPTIONS}
        total={permanentTotal}
        totalLabel="Total permanent differences"
        addLabel="+ Add permanent difference"
        {...permanentActions}
      />
      <DifferenceTable
        targetId="tax-temporary-differences"
        title="Temporary differences"
        subtext="Items that reverse in a future period — give rise to deferred tax."
        rows={rows('temporaryDifferences')}
        options={TEMPORARY_ITEM_OPTIONS}
        total={compiled.temporaryTotal}
        totalLabel="Total temporary differences"
        addLabel="+ Add temporary difference"
        linkGroups={linkGroups}
        {...temporaryActions}
      />

      <details className="tax-panel tax-collapsible" data-guide-target="tax-cgt-disclosure">
        <summary>
          <span className="tax-panel-title">Capital gains tax</span> <span className="tax-muted">Worksheet-owned adjustments to taxable income.</span>
        </summary>
        <button type="button" className="tax-button" data-guide-target="tax-cgt-open" onClick={() => openHelper('cgt')}>
          Work out capital gains tax
        </button>
      </details>

      <section className="tax-panel" data-guide-target="tax-current-balance" aria-label="Taxable income">
        <h3 className="tax-panel-title">Taxable income</h3>
        <SummaryLine label="Accounting profit" value={formatMoney(accountingProfit)} />
        <SummaryLine label="Add: permanent differences" value={formatMoney(permanentTotal)} />
        <SummaryLine label="Add: temporary differences" value={formatMoney(compiled.temporaryTotal)} />
        {compiled.cgt.generatedLines.length > 0 ? (
          <div className="tax-generated" data-guide-target="tax-cgt-generated-lines">
            {compiled.cgt.generatedLines.map((line, index) => (
              <SummaryLine key={index} label={line.description} value={formatMoney(generatedLineAmount(line))} />
            ))}
            <button type="button" className="tax-link-button" onClick={() => openHelper('cgt')}>
              Open CGT worksheet
            </button>
          </div>
        ) : (
          Math.abs(compiled.cgt.adjustmentTotal) > 0.5 && <SummaryLine label="Capital gains tax adjustments" value={formatMoney(compiled.cgt.adjustmentTotal)} muted />
        )}
        {farming.generatedLines.length > 0 ? (
          <div className="tax-generated" data-guide-target="tax-farming-generated-lines">
            {farming.generatedLines.map((line, index) => (
              <SummaryLine key={index} label={line.description} value={formatMoney(generatedLineAmount(line))} />
            ))}
            <button type="button" className="tax-link-button" onClick={() => openHelper('farming')}>
              Open farming worksheet
            </button>
          </div>
        ) : (
          Math.abs(farming.adjustmentTotal) > 0.5 && <SummaryLine label="Less: limited capital development (para 12)" value={formatMoney(farming.adjustmentTotal)} muted />
        )}
        {donations.adjustment > 0.005 && <SummaryLine label="Add: section 18A donations over the 10% limit" value={formatMoney(donations.adjustment)} />}
        {donations.adjustment < -0.005 && <SummaryLine label="Less: section 18A donations brought forward" value={formatMoney(donations.adjustment)} />}
        <SummaryLine label="Taxable income before loss" value={formatMoney(beforeLoss)} bold divider />
        {donations.carriedForward > 0 && (
          <SummaryLine
            label={`Section 18A donations carried forward to next year (limit ${formatMoney(donations.limit)})`}
            value={formatMoney(donations.carriedForward)}
            muted
          />
        )}
        <SummaryLine label="Less: assessed loss utilised" value={formatMoney(-Math.abs(compiled.assessedLossUtilised))} muted />
        <SummaryLine label="Taxable income / (assessed loss)" value={formatMoney(compiled.taxableIncomeAfterLoss)} bold final />
      </section>

      <section className="tax-panel" data-guide-target="tax-current-presentation" aria-label="Current tax presentation">
        <h3 className="tax-panel-title">Current tax presentation</h3>
        <SummaryLine label={`Current tax at ${rateText}`} value={formatMoney(compiled.currentTax)} />
        <div className="tax-summary-input">
          {amountField('Prior year under/(over) provision', 'Prior year under or over provision', balance.priorYearUnderProvision, writeBalance('priorYearUnderProvision'))}
          <span className="tax-muted tax-small">Through tax expense — enter an over-provision as a negative</span>
        </div>
        <SummaryLine label="Total current tax expense" value={formatMoney(totalExpense)} bold final />
        <div className="tax-summary-input">
          {amountField('Add: opening tax payable / (refundable)', 'Opening tax balance', balance.openingTaxBalance, writeBalance('openingTaxBalance'))}
          <span className="tax-muted tax-small">Last year's closing balance with SARS — a refund due as a negative</span>
        </div>
        {Math.abs(compiled.taxBalance.interest) > 0.005 && <SummaryLine label="Add: interest" value={formatMoney(compiled.taxBalance.interest)} />}
        {Math.abs(compiled.taxBalance.priorYearBalance) > 0.005 && <SummaryLine label="Add: prior year balance" value={formatMoney(compiled.taxBalance.priorYearBalance)} />}
        <div className="tax-summary-input">
          {amountField('Less: paid to / (received from) SARS for prior years', 'Prior year tax paid or received', balance.priorYearRefundOrPayment, writeBalance('priorYearRefundOrPayment'))}
          <span className="tax-muted tax-small">Payments of last year's tax this year — a refund received as a negative</span>
        </div>
        <div className="tax-summary-input">{amountField('Less: first provisional tax payment', 'First provisional tax payment', balance.provisional1, writeBalance('provisional1'))}</div>
        <div className="tax-summary-input">{amountField('Less: second provisional tax payment', 'Second provisional tax payment', balance.provisional2, writeBalance('provisional2'))}</div>
        <div className="tax-summary-input">{amountField('Less: STC / withholding tax paid (if any)', 'STC or withholding tax', balance.withholdingTax, writeBalance('withholdingTax'))}</div>
        <SummaryLine label="Tax payable / (refundable)" value={formatMoney(compiled.closingTaxBalance)} bold final />
      </section>

      <section className="tax-panel" aria-label="Assessed Loss">
        <div ref={assessedLossHeading} className="tax-heading-row" data-guide-target="tax-assessed-loss-open">
          <h3 className="tax-panel-title">Assessed Loss</h3>
          {onOpenGuide && (
            <button type="button" className="tax-button tax-button-small" onClick={() => onOpenGuide('assessed-loss')}>
              Guide
            </button>
          )}
        </div>
        <AssessedLossWorksheet />
      </section>

      {helper === 'cgt' && (
        <WorksheetDialog title="Capital Gains Tax" targetId="tax-cgt-workpaper" onOpenGuide={onOpenGuide && (() => onOpenGuide('cgt'))} onClose={() => openHelper(null)}>
          <CgtWorksheet />
        </WorksheetDialog>
      )}
      {helper === 'farming' && (
        <WorksheetDialog title="Farming — Paragraph 12 capital development" targetId="tax-farming-workpaper" onOpenGuide={onOpenGuide && (() => onOpenGuide('farming'))} onClose={() => openHelper(null)}>
          <FarmingWorksheet />
        </WorksheetDialog>
      )}

      <div className="tax-sticky-total" role="status" aria-label="Current tax totals" data-guide-target="tax-current-sticky-total">
        <strong>Current Tax</strong>
        <span>
          Current tax: <span className="tax-figure">{formatMoney(compiled.currentTax)}</span>
        </span>
        <span>
          Tax payable / (refundable): <span className="tax-figure">{formatMoney(compiled.closingTaxBalance)}</span>
        </span>
      </div>
    </div>
  );
}
