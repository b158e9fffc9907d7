// The calculation of one lease in five tabs, with the per-lease case CSV export.
// Nothing here computes an accounting figure: every amount is the engine's.
import { useEffect, useRef, useState } from 'react';
import { AmortisationTab } from './AmortisationTab';
import { runCaseExport } from './caseExport';
import type { CaseExportDeps, ExportMessage } from './caseExport';
import { useAppConfig } from '../../providers/AppConfigProvider.tsx';
import { DisclosureNotePanel } from './DisclosureNotePanel.tsx';
import { JournalsTab, VatGuidanceTab } from './JournalsTab';
import { SummaryTab } from './SummaryTab';
import type { LeaseCalculationResult, LeaseInput } from '../../records.ts';

export type ResultTabId = 'summary' | 'schedule' | 'journals' | 'disclosure' | 'vat';

const tabs: ReadonlyArray<{ id: ResultTabId; label: string; guideTarget?: string }> = [
  { id: 'summary', label: 'Summary' },
  { id: 'schedule', label: 'Amortisation', guideTarget: 'lease-amortisation' },
  { id: 'journals', label: 'Journals', guideTarget: 'lease-journals' },
  { id: 'disclosure', label: 'Disclosure note', guideTarget: 'lease-disclosure' },
  { id: 'vat', label: 'VAT guidance' },
];

export interface LeaseResultTabsProps {
  input: LeaseInput;
  result: LeaseCalculationResult | null;
  compiling?: boolean;
  compileError?: string | null;
  activeCompanyId?: string | null;
  leaseId?: string | null;
  exportBlockedMessage?: string | null;
  initialTab?: ResultTabId;
  resultStatus?: 'current' | 'stale' | 'missing';
  onUnavailableAction?: () => void;
  // The native export; the desktop command unless a caller supplies another.
  exportDeps?: CaseExportDeps;
}

function isCapitalised(result: LeaseCalculationResult | null): boolean {
  return result?.classification.treatment === 'capitalize';
}

export function LeaseResultTabs({
  input,
  result,
  compiling = false,
  compileError = null,
  activeCompanyId = null,
  leaseId = null,
  exportBlockedMessage = null,
  initialTab = 'summary',
  resultStatus,
  onUnavailableAction,
  exportDeps,
}: LeaseResultTabsProps) {
  const currency = useAppConfig().config.defaultCurrency;
  const [activeTab, setActiveTab] = useState<ResultTabId>(initialTab);
  const [exporting, setExporting] = useState(false);
  const [exportMessage, setExportMessage] = useState<ExportMessage>(null);
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const scheduleUnavailable = !!result && !isCapitalised(result);
  useEffect(() => {
    if (scheduleUnavailable && activeTab === 'schedule') setActiveTab('summary');
  }, [scheduleUnavailable, activeTab]);
  useEffect(() => setExportMessage(null), [exportBlockedMessage, result]);

  const shownTab: ResultTabId = scheduleUnavailable && activeTab === 'schedule' ? 'summary' : activeTab;
  const status = resultStatus ?? (result ? 'current' : 'missing');

  const startExport = async () => {
    if (exporting) return;
    setExporting(true);
    setExportMessage(null);
    const message = await runCaseExport(exportBlockedMessage, activeCompanyId, leaseId, exportDeps);
    if (!mounted.current) return;
    setExporting(false);
    setExportMessage(message);
  };

  const body = () => {
    if (compiling) return <p>Calculating…</p>;
    if (compileError) return <div className="ldk-callout-error" role="alert">{compileError}</div>;
    if (result) {
      switch (shownTab) {
        case 'schedule':
          return <AmortisationTab input={input} result={result} currency={currency} />;
        case 'journals':
          return <JournalsTab result={result} currency={currency} />;
        case 'disclosure':
          return <DisclosureNotePanel note={result.disclosureNote} detail={result.disclosureDetail} currency={currency} />;
        case 'vat':
          return <VatGuidanceTab result={result} />;
        default:
          return <SummaryTab input={input} result={result} currency={currency} />;
      }
    }
    return (
      <div className="ldk-callout flex flex-col gap-2">
        {status === 'stale' && <p>Inputs changed — recompile to refresh these calculations.</p>}
        <p>Complete the required lease inputs, then compile to view the schedule and journals.</p>
        {onUnavailableAction && (
          <button type="button" className="ldk-btn-secondary self-start" onClick={onUnavailableAction}>
            {status === 'stale' ? 'Recompile' : 'Check required inputs'}
          </button>
        )}
      </div>
    );
  };

  const shownMessage: ExportMessage = exportBlockedMessage ? { kind: 'error', text: exportBlockedMessage } : exportMessage;

  return (
    <div className="flex flex-col gap-4">
      <div className="flex flex-wrap items-end justify-between gap-3">
        <div className="ldk-tabs" role="tablist" data-guide-target="lease-output-tabs">
          {tabs.map((tab) => {
            const unavailable = !result || (tab.id === 'schedule' && !isCapitalised(result));
            const selected = !!result && shownTab === tab.id;
            return (
              <button
                key={tab.id}
                type="button"
                role="tab"
                aria-selected={selected}
                aria-disabled={!result ? true : undefined}
                disabled={!!result && unavailable}
                data-guide-target={tab.guideTarget}
                className={`ldk-tab${selected ? ' ldk-tab-active' : ''}${!result ? ' opacity-50' : ''}`}
                onClick={() => {
                  if (!result) onUnavailableAction?.();
                  else setActiveTab(tab.id);
                }}
              >
                {tab.label}
              </button>
            );
          })}
        </div>
        {leaseId && (
          <div className="flex min-w-0 items-center gap-2">
            <span
              className={`max-w-[28rem] truncate text-xs ${shownMessage?.kind === 'success' ? 'text-green-700' : 'text-red-700'}`}
              title={shownMessage?.text}
              data-testid="case-export-message"
            >
              {shownMessage?.text ?? ''}
            </span>
            <button
              type="button"
              className="ldk-btn-secondary"
              data-guide-target="lease-export-csv"
              disabled={exporting || !!exportBlockedMessage || !activeCompanyId}
              onClick={startExport}
            >
              {exporting ? 'Exporting…' : 'Export CSV'}
            </button>
          </div>
        )}
      </div>
      <div role="tabpanel">{body()}</div>
    </div>
  );
}
