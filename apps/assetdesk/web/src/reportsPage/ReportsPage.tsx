// The year-end schedules of the open register, a tab each, with their Excel exports,
// reversing a disposal and resolving the tax positions that hold deferred tax back.
import { useMemo, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { buildAuditPackData } from '../auditPack/auditPackData.ts';
import { saveAuditPackWorkbook } from '../auditPack/saveAuditPack.ts';
import { asConvention } from '../engine/bookDepreciation.ts';
import { deferredTaxForYear, electionNote } from '../engine/deferredTax.ts';
import { formatMoney } from '../model/money.ts';
import { projectionDisclaimer } from '../lib/reportingYear.ts';
import { useReportingYear } from '../providers/ReportingYearProvider.tsx';
import { YearSelector } from '../components/YearSelector.tsx';
import { PROGRAM_VERSION } from '../lib/pages.ts';
import type { PageProps } from '../lib/pages.ts';
import { useAssetState } from '../store/AssetProvider.tsx';
import { buildDeferredTaxReport } from '../reports/deferredTaxReport.ts';
import { buildDisposalRows, disposalTotals, filterDisposalRows, type DisposalFilters, type DisposalRow } from '../reports/disposalsReport.ts';
import { buildIas8Rows } from '../reports/ias8Disclosure.ts';
import { buildLeasedAssets, leasedTotals } from '../reports/leasedAssets.ts';
import { buildPpeNote } from '../reports/ppeNote.ts';
import { deferredTaxExport, disposalsExport, ias8Export, leasedAssetsExport, ppeNoteExport, saveReportExport, taxRundownExport, type ReportContext, type ReportExport } from '../reports/reportExports.ts';
import { screenAmount, yearEndLabel } from '../reports/reportText.ts';
import { ReportTableHead } from './ReportTableHead.tsx';
import { DeferredTaxClassTable } from './DeferredTaxClassTable.tsx';
import { DisposalTiles } from './DisposalTiles.tsx';
import { DeferredTaxLists } from './DeferredTaxLists.tsx';
import { DeferredTaxNote } from './DeferredTaxNote.tsx';
import { DEFERRED_TABLE_FOOTNOTE, IAS8_FOOTNOTE, LEASED_FOOTNOTE, PPE_FOOTNOTE, TAX_RUNDOWN_FOOTNOTE } from './footnotes.ts';
import { DeferredTaxGate } from './DeferredTaxGate.tsx';
import { printPpeNote } from '../reports/ppePrint.ts';
import { PpePrintLayout } from './PpePrintLayout.tsx';
import { ReverseDisposalDialog } from './ReverseDisposalDialog.tsx';
import { buildTaxRundown, UNCONFIRMED_EXPLANATION } from '../reports/taxRundown.ts';

export type ReportTab = 'ppe' | 'disposed' | 'tax' | 'deferred' | 'leased' | 'ias8';

const TABS: readonly [ReportTab, string][] = [
  ['ppe', 'PPE Note'],
  ['disposed', 'Disposed Assets'],
  ['tax', 'Tax Rundown'],
  ['deferred', 'Deferred Tax'],
  ['leased', 'Leased Assets'],
  ['ias8', 'IAS 8 Disclosure'],
];

const amount = screenAmount;
const deduction = (n: number) => (n === 0 ? '—' : `(${formatMoney(Math.abs(n))})`);

function Table({ head, children, testId }: { head: string[]; children: ReactNode; testId: string }) {
  return (
    <div className="adk-card overflow-x-auto p-0">
      <table className="adk-table" data-testid={testId}>
        <ReportTableHead head={head} />
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

export default function ReportsPage({ initialTab = 'ppe' }: PageProps & { initialTab?: ReportTab }) {
  const { register } = useAssetState();
  const { targetReportingYear: year, isProjectionView } = useReportingYear();
  const [tab, setTab] = useState<ReportTab>(initialTab);
  const [filters, setFilters] = useState<DisposalFilters>({});
  const [reversing, setReversing] = useState<DisposalRow | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const [packing, setPacking] = useState(false);
  const [packError, setPackError] = useState<string | null>(null);
  const [packSaved, setPackSaved] = useState(false);
  const fyEndMonth = register?.fyEndMonth ?? null;
  const assets = register?.assets ?? [];
  const settings = register?.registerSettings;
  const convention = asConvention(settings?.depreciationConvention);
  const ready = fyEndMonth !== null && year !== null;
  const note = useMemo(() => (ready ? buildPpeNote(assets, fyEndMonth, year, convention) : null), [ready, assets, fyEndMonth, year, convention]);
  const disposals = useMemo(() => (ready ? buildDisposalRows(assets, fyEndMonth, year, convention) : []), [ready, assets, fyEndMonth, year, convention]);
  const rundown = useMemo(() => (ready ? buildTaxRundown(assets, fyEndMonth, year) : null), [ready, assets, fyEndMonth, year]);
  const deferred = useMemo(
    () => (ready ? buildDeferredTaxReport(assets, fyEndMonth, year, register?.taxRate, settings?.takeOnTaxDeferralElectedOn) : null),
    [ready, assets, fyEndMonth, year, register?.taxRate, settings?.takeOnTaxDeferralElectedOn],
  );
  const deferredNote = useMemo(
    () => (ready ? deferredTaxForYear(assets, fyEndMonth, year, register?.taxRate, settings?.takeOnTaxDeferralElectedOn) : null),
    [ready, assets, fyEndMonth, year, register?.taxRate, settings?.takeOnTaxDeferralElectedOn],
  );
  const leased = useMemo(() => (ready ? buildLeasedAssets(assets, fyEndMonth, year, convention) : []), [ready, assets, fyEndMonth, year, convention]);

  const ias8 = useMemo(() => (ready ? buildIas8Rows(assets, fyEndMonth, year, convention) : []), [ready, assets, fyEndMonth, year, convention]);

  if (!register) return null;
  if (!fyEndMonth) return <p className="adk-card">Configure the financial year-end month in Setup to generate reports.</p>;
  if (assets.length === 0) return <p className="adk-card">Add assets to the register to generate reports.</p>;
  if (year === null || !note || !rundown || !deferred) return null;

  const disclaimer = isProjectionView ? projectionDisclaimer(year) : undefined;
  const context: ReportContext = { companyName: settings?.companyName ?? '', fyEndMonth, year, convention, ...(disclaimer ? { disclaimer } : {}) };
  const closing = yearEndLabel(year, fyEndMonth);
  const filtered = filterDisposalRows(disposals, filters);
  const totals = disposalTotals(filtered);
  const run = async (build: () => ReportExport) => {
    setBusy(true);
    setError(null);
    try {
      await saveReportExport(build());
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };
  const exportFullRegister = async () => {
    setPacking(true);
    setPackError(null);
    setPackSaved(false);
    try {
      const saved = await saveAuditPackWorkbook(buildAuditPackData(register, year, { appVersion: PROGRAM_VERSION, projectionDisclaimer: disclaimer ?? null }));
      setPackSaved(saved);
    } catch (failure) {
      setPackError(errorText(failure) || 'The register could not be exported. Please try again.');
    } finally {
      setPacking(false);
    }
  };
  const resolve = async (change: () => Promise<void>) => {
    setError(null);
    try {
      await change();
    } catch (failure) {
      setError(errorText(failure));
    }
  };
  const exportButton = (disabled: boolean, build: () => ReportExport) => (
    <button type="button" className="adk-btn-primary" disabled={disabled || busy} onClick={() => void run(build)}>
      Export to Excel
    </button>
  );
  const distinct = (pick: (row: DisposalRow) => string) => [...new Set(disposals.map(pick))].sort();
  const select = (label: string, value: string | undefined, options: [string, string][], apply: (value: string | undefined) => void) => (
    <select className="adk-input w-auto" aria-label={label} value={value ?? ''} onChange={(e) => apply(e.target.value === '' ? undefined : e.target.value)}>
      {options.map(([v, text]) => (
        <option key={v} value={v}>
          {text}
        </option>
      ))}
    </select>
  );

  return (
    <>
    <div className="adk-ppe-screen space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <YearSelector fyEndMonth={fyEndMonth} />
        {/* Stays enabled while the pack is written (marked busy instead): a disabled button drops the keyboard to the page. */}
        <button
          type="button"
          className="adk-btn-primary"
          aria-label="Export the full register to Excel for the auditors"
          aria-disabled={packing}
          onClick={() => (packing ? undefined : void exportFullRegister())}
        >
          {packing ? 'Preparing…' : 'Export Full Register'}
        </button>
      </div>
      {packError && (
        <p className="adk-alert" role="alert">
          {packError}
        </p>
      )}
      {packSaved && (
        <p className="rounded-lg border border-emerald-300 bg-emerald-50 px-3 py-2 text-sm font-semibold text-emerald-900" role="status" data-testid="pack-saved">
          Audit pack saved.
        </p>
      )}
      {disclaimer && (
        <p className="adk-alert" data-testid="reports-projection-line">
          {disclaimer}
        </p>
      )}
      <div role="tablist" aria-label="Reports" className="flex flex-wrap gap-2">
        {TABS.map(([key, label]) => (
          <button key={key} type="button" role="tab" aria-selected={tab === key} className={tab === key ? 'adk-btn-primary' : 'adk-btn'} onClick={() => setTab(key)}>
            {label}
          </button>
        ))}
      </div>
      {error && (
        <p className="adk-alert" role="alert">
          {error}
        </p>
      )}
      <div role="tabpanel" className="space-y-3">
        {tab === 'ppe' && (
          <>
            <div className="flex items-start justify-between gap-3">
              <div>
                <p className="adk-help">{settings?.companyName}</p>
                <h2 className="text-base font-extrabold">Property, Plant &amp; Equipment — Carrying Value Reconciliation</h2>
                <p className="adk-help">For the year ended {closing}</p>
              </div>
              <div className="flex gap-2">
                <button type="button" className="adk-btn" disabled={note.rows.length === 0} onClick={printPpeNote}>
                  Print / Save as PDF
                </button>
                {exportButton(note.rows.length === 0, () => ppeNoteExport(note, assets, context))}
              </div>
            </div>
            {note.rows.length === 0 ? (
              <p className="adk-card">No asset data recorded for this financial year.</p>
            ) : (
              <Table testId="ppe-note" head={['', ...note.rows.map((r) => r.className), 'Total']}>
                {(
                  [
                    [`Gross carrying amount  —  ${yearEndLabel(year - 1, fyEndMonth)}`, 'openGross', amount],
                    ['Accumulated depreciation', 'openAccum', deduction],
                    ['Net book value at beginning of year', 'openNBV', amount],
                    ['Additions at cost', 'adds', amount],
                    ['Disposals at net book value', 'dispNBV', deduction],
                    ['Depreciation charge for the year', 'depCharge', deduction],
                    [`Gross carrying amount  —  ${closing}`, 'closeGross', amount],
                    ['Accumulated depreciation', 'closeAccum', deduction],
                    ['Net book value at end of year', 'closeNBV', amount],
                  ] as const
                ).map(([label, key, show]) => (
                  <tr key={key}>
                    <td>{label}</td>
                    {[...note.rows, note.totals].map((row, i) => (
                      <td key={i} className="adk-mono text-right">
                        {show(row[key])}
                      </td>
                    ))}
                  </tr>
                ))}
              </Table>
            )}
            <p className="adk-help">{PPE_FOOTNOTE}</p>
          </>
        )}
        {tab === 'disposed' && (
          <>
            <div className="flex flex-wrap items-center gap-2">
              {select('Asset class', filters.assetClass, [['', 'All classes'], ...distinct((r) => r.assetClass).map((c): [string, string] => [c, c])], (v) =>
                setFilters({ ...filters, assetClass: v }),
              )}
              {select('Disposal type', filters.disposalTypeCode, [['', 'All types'], ...distinct((r) => r.disposalTypeCode).map((c): [string, string] => [c, c])], (v) =>
                setFilters({ ...filters, disposalTypeCode: v }),
              )}
              {select('Tax status', filters.taxStatus, [['', 'All tax statuses'], ['confirmed', 'Confirmed'], ['unconfirmed', 'Unconfirmed']], (v) =>
                setFilters({ ...filters, taxStatus: v as DisposalFilters['taxStatus'] }),
              )}
              <span className="flex-1" />
              {exportButton(filtered.length === 0, () => disposalsExport(filtered, context))}
            </div>
            <DisposalTiles totals={totals} />
            {filtered.length === 0 ? (
              <p className="adk-card">{disposals.length === 0 ? 'No disposed assets were recorded in this financial year.' : 'No disposed assets match the selected filters.'}</p>
            ) : (
              <Table testId="disposals" head={['Asset', 'Disposal date', 'Cost', 'Carrying amount', 'Proceeds', 'Gain / (loss)', 'Recoupment', 'Scrapping allowance', 'Tax status', 'Actions']}>
                {filtered.map((row) => (
                  <tr key={`${row.assetReference}-${row.disposalDate}`}>
                    <td>
                      <span className="adk-mono">{row.assetReference}</span> {row.description}
                    </td>
                    <td className="adk-mono text-right">{row.disposalDate}</td>
                    <td className="adk-mono text-right">{amount(row.originalCost)}</td>
                    <td className="adk-mono text-right">{amount(row.carryingAmountBeforeDisposal)}</td>
                    <td className="adk-mono text-right">{amount(row.proceeds)}</td>
                    <td className="adk-mono text-right">{amount(row.bookGain - row.bookLoss)}</td>
                    <td className="adk-mono text-right">{amount(row.recoupment)}</td>
                    <td className="adk-mono text-right">{amount(row.scrappingAllowance)}</td>
                    <td className="text-right">{row.taxStatus === 'unconfirmed' ? 'Unconfirmed' : 'Confirmed'}</td>
                    <td className="text-right">
                      <button type="button" className="adk-btn" onClick={() => setReversing(row)}>
                        Reverse Disposal
                      </button>
                    </td>
                  </tr>
                ))}
              </Table>
            )}
          </>
        )}
        {tab === 'tax' && (
          <>
            <div className="flex items-start justify-between gap-3">
              <h2 className="text-base font-extrabold">Tax Allowances (SARS) Rundown</h2>
              {exportButton(rundown.sections.length === 0 && rundown.unconfirmed.length === 0, () => taxRundownExport(rundown, context))}
            </div>
            {rundown.sections.length === 0 ? (
              <p className="adk-card">{rundown.unconfirmed.length > 0 ? 'No confirmed tax positions to schedule for this financial year.' : 'No tax-deductible assets recorded for this financial year.'}</p>
            ) : (
              <Table testId="tax-rundown" head={['Tax Section / Asset', 'Original Cost', 'Opening Accum. Tax Allowance', 'Current Year Tax Allowance', 'Closing Tax Value']}>
                {rundown.sections.flatMap((section) => [
                  <tr key={section.sectionKey} className="font-semibold">
                    <td>
                      {section.sectionLabel} ({section.rows.length} {section.rows.length === 1 ? 'asset' : 'assets'})
                    </td>
                    <td className="adk-mono text-right">{amount(section.totals.cost)}</td>
                    <td className="adk-mono text-right">{amount(section.totals.openingAccumTax)}</td>
                    <td className="adk-mono text-right">{amount(section.totals.currentYearAllowance)}</td>
                    <td className="adk-mono text-right">{amount(section.totals.closingTaxValue)}</td>
                  </tr>,
                ])}
                <tr className="font-extrabold">
                  <td>Grand total (all sections)</td>
                  <td className="adk-mono text-right">{amount(rundown.totals.cost)}</td>
                  <td className="adk-mono text-right">{amount(rundown.totals.openingAccumTax)}</td>
                  <td className="adk-mono text-right">{amount(rundown.totals.currentYearAllowance)}</td>
                  <td className="adk-mono text-right">{amount(rundown.totals.closingTaxValue)}</td>
                </tr>
              </Table>
            )}
            {rundown.unconfirmed.length > 0 && (
              <div className="adk-card space-y-2">
                <h3 className="font-extrabold">Not computed — tax position unconfirmed</h3>
                <p className="adk-help">{UNCONFIRMED_EXPLANATION}</p>
                <ul className="text-sm">
                  {rundown.unconfirmed.map((r) => (
                    <li key={r.code}>
                      <span className="adk-mono">{r.code}</span> {r.name} · {r.assetClass} · {formatMoney(r.cost)} · {r.reason}
                    </li>
                  ))}
                </ul>
              </div>
            )}
            <p className="adk-help">{TAX_RUNDOWN_FOOTNOTE}</p>
          </>
        )}
        {tab === 'deferred' && (
          <>
            <div className="flex items-start justify-between gap-3">
              <h2 className="text-base font-extrabold">Deferred Tax — Temporary Differences (IAS 12)</h2>
              {exportButton(deferred.gate.blocked || deferred.rows.length === 0, () => deferredTaxExport(deferred, context))}
            </div>
            {deferred.gate.election && <p className="text-sm font-semibold" data-testid="election-note">{electionNote(deferred.gate.election)}</p>}
            {!deferred.gate.blocked && deferredNote && <DeferredTaxNote note={deferredNote} priorLabel={yearEndLabel(year - 1, fyEndMonth)} />}
            {!deferred.gate.blocked && <p className="adk-help" data-testid="deferred-rate">Corporate tax rate applied: {deferred.taxRate}%</p>}
            {deferred.gate.blocked ? (
              <DeferredTaxGate gate={deferred.gate} isFarmingEntity={settings?.isFarmingEntity === true} resolve={resolve} />
            ) : deferred.rows.length === 0 ? (
              <p className="adk-card">No asset produces deferred tax for this financial year.</p>
            ) : (
              <DeferredTaxClassTable report={deferred} />
            )}
            {!deferred.gate.blocked && <DeferredTaxLists report={deferred} />}
            {!deferred.gate.blocked && <p className="adk-help">{DEFERRED_TABLE_FOOTNOTE}</p>}
          </>
        )}
        {tab === 'leased' && (
          <>
            <div className="flex items-start justify-between gap-3">
              <h2 className="text-base font-extrabold">Leased Assets — Right-of-Use (IFRS 16)</h2>
              {exportButton(leased.length === 0, () => leasedAssetsExport(leased, context))}
            </div>
            {leased.length === 0 ? (
              <p className="adk-card">No leased assets recorded for this financial year.</p>
            ) : (
              <Table testId="leased-assets" head={['Asset Code & Name', 'Original Cost', 'Accumulated Depreciation', 'Carrying Value']}>
                {[...leased, { code: 'Total', name: '', ...leasedTotals(leased) }].map((r) => (
                  <tr key={r.code}>
                    <td>
                      <span className="adk-mono">{r.code}</span> {r.name}
                    </td>
                    <td className="adk-mono text-right">{amount(r.cost)}</td>
                    <td className="adk-mono text-right">{amount(r.accumDepreciation)}</td>
                    <td className="adk-mono text-right">{amount(r.carryingValue)}</td>
                  </tr>
                ))}
              </Table>
            )}
            <p className="adk-help">{LEASED_FOOTNOTE}</p>
          </>
        )}
        {tab === 'ias8' && (
          <>
            <div className="flex items-start justify-between gap-3">
              <div>
                <h2 className="text-base font-extrabold">IAS 8 — Change in Accounting Estimate</h2>
                <p className="adk-help">Prospective application — impact on current and future depreciation expense</p>
              </div>
              {exportButton(ias8.length === 0, () => ias8Export(ias8, context))}
            </div>
            {ias8.length === 0 ? (
              <p className="adk-card">No accounting estimate changes recorded in this financial year.</p>
            ) : (
              <Table testId="ias8" head={['Asset', 'Nature of Change', 'Old Depreciation', 'New Depreciation', 'Current Year Impact', 'Future Periods Impact']}>
                {ias8.map((r) => (
                  <tr key={r.code}>
                    <td>
                      <span className="adk-mono">{r.code}</span> {r.name}
                    </td>
                    <td className="text-right">{r.changeDescription}</td>
                    <td className="adk-mono text-right">{amount(r.oldDepreciation)}</td>
                    <td className="adk-mono text-right">{amount(r.newDepreciation)}</td>
                    <td className="adk-mono text-right">{r.currentYearImpact > 0 ? `+${formatMoney(r.currentYearImpact)}` : amount(r.currentYearImpact)}</td>
                    <td className="adk-mono text-right">{r.futurePeriodsImpact > 0 ? `+${formatMoney(r.futurePeriodsImpact)}` : amount(r.futurePeriodsImpact)}</td>
                  </tr>
                ))}
              </Table>
            )}
            <p className="adk-help">{IAS8_FOOTNOTE}</p>
          </>
        )}
      </div>
      {reversing && <ReverseDisposalDialog row={reversing} onClose={() => setReversing(null)} />}
    </div>
    {tab === 'ppe' && note.rows.length > 0 && (
      <PpePrintLayout note={note} companyName={settings?.companyName ?? ''} year={year} fyEndMonth={fyEndMonth} {...(disclaimer ? { disclaimer } : {})} />
    )}
    </>
  );
}
