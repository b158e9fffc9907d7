// vatdesk's root: the header on every page and the page the view and location ask for.
// The store lives in useVatShell; pages change it only through the shell's operations.
import { Suspense, useEffect, useMemo, useRef, useState } from 'react';
import { pickLoaderVariant } from '@tolvar/web/loaderVariant.ts';
import { computeAnnualReconciliation } from '../engine/annual.ts';
import { reopenClientAnnualPreparation } from '../engine/annualRecord.ts';
import { summariseVatYear, withComputation } from '../engine/monthly.ts';
import { normaliseVatNumber } from '../engine/vatNumbers.ts';
import { createVatClient, createVatPeriod, generateVatPeriods } from '../store/factories.ts';
import { parsePeriodCode, periodLabel } from '../store/periods.ts';
import { findPeriodByCode } from '../vat201/decision.ts';
import { ClientOverview } from '../overview/ClientOverview.tsx';
import { useVat201Upload } from '../overview/useVat201Upload.ts';
import { ClientSetupForm } from '../setup/ClientSetupForm.tsx';
import { StartPage } from '../start/StartPage.tsx';
import { AppHeader } from './AppHeader.tsx';
import { goBack, openMonthly, openOverview, resolveNavigation } from '../lib/navigation.ts';
import { emptySetupValue } from '../setup/setupValue.ts';
import { useVatShell } from './useVatShell.ts';
import { AnnualPage, loadLaterPages, MonthlyPage, SarsAccountPage } from './laterPages.ts';

const LOADER_KEY = 'vatdesk-loader-variant';

export function VatApp() {
  const shell = useVatShell();
  const upload = useVat201Upload(shell);
  const [loaderVariant] = useState(() => pickLoaderVariant(LOADER_KEY));
  const headingRef = useRef<HTMLHeadingElement>(null);
  const { store, activeClient, view, location, navigate, setView, commitStore, updateActiveClient, setImportMessage } = shell;

  const derived = useMemo(() => {
    if (!activeClient) return null;
    const evidence = activeClient.sarsAccountEvidence;
    return {
      summary: summariseVatYear(activeClient.periods, activeClient.vatNumber),
      periods: activeClient.periods.map((period) => withComputation(period, activeClient.vatNumber)),
      annual: computeAnnualReconciliation(activeClient),
      activeStatement: evidence?.statements?.find((statement) => statement.id === evidence.activeStatementId) ?? null,
    };
  }, [activeClient]);

  const resolvedAny = resolveNavigation(store, location);
  const resolved = resolvedAny && activeClient && resolvedAny.client.id === activeClient.id ? resolvedAny : null;
  const inWorkspace = view === 'workspace' && activeClient !== null;
  const onOverview = inWorkspace && (location === null || resolved?.kind === 'overview');

  // After the first screen is drawn, the period, annual and statement pages load in the
  // background, so opening one does not wait for its script.
  useEffect(() => {
    if (shell.loaded) loadLaterPages();
  }, [shell.loaded]);

  useEffect(() => {
    if (onOverview) headingRef.current?.focus();
  }, [onOverview, activeClient?.id, resolved?.kind, view, location]);

  function openClient(clientId: string) {
    commitStore((current) => ({ ...current, activeClientId: clientId }));
    setView('workspace');
    navigate(openOverview(clientId));
  }

  function switchClient() {
    commitStore((current) => ({ ...current, activeClientId: null }));
    setView('landing');
  }

  function createClientFromSetup() {
    const value = shell.setupValue;
    const client = createVatClient({
      clientName: value.clientName.trim(),
      vatNumber: normaliseVatNumber(value.vatNumber),
      financialYearEndMonth: value.financialYearEndMonth,
      financialYear: value.financialYear,
      periodType: value.periodType,
      periods: generateVatPeriods(value.financialYear, value.financialYearEndMonth, value.periodType),
    });
    commitStore((current) => ({ ...current, clients: [...current.clients, client], activeClientId: client.id }));
    setView('workspace');
    navigate(openOverview(client.id));
  }

  function addCustomPeriod(text: string): boolean {
    if (!activeClient) return false;
    const code = text.trim();
    const parsed = parsePeriodCode(code);
    if (!parsed.valid) {
      setImportMessage(parsed.error ?? 'VAT period is invalid.');
      return false;
    }
    const label = periodLabel(code);
    if (findPeriodByCode(activeClient, code)) {
      setImportMessage(`Period ${label} (${code}) already exists.`);
      return false;
    }
    updateActiveClient((client) =>
      reopenClientAnnualPreparation(
        {
          ...client,
          periods: [...client.periods, createVatPeriod(code, client.periodType)].sort((a, b) =>
            a.periodCode < b.periodCode ? -1 : a.periodCode > b.periodCode ? 1 : 0,
          ),
        },
        { scopeChanged: true, timestamp: new Date().toISOString() },
      ),
    );
    setImportMessage(`Period ${label} (${code}) added.`);
    return true;
  }

  const lines = [shell.notice, shell.exportMessage, shell.importMessage];
  let page: JSX.Element | null = null;
  let fullWidth = false;
  if (inWorkspace && resolved?.kind === 'monthly') {
    fullWidth = true;
    page = (
      <MonthlyPage
        client={resolved.client}
        period={withComputation(resolved.period, resolved.client.vatNumber)}
        saveFeedback={shell.notice}
        onBack={() => navigate(goBack())}
        onSave={() => void shell.saveNow()}
        updatePeriod={shell.updatePeriod}
      />
    );
  } else if (inWorkspace && resolved?.kind === 'annual' && derived) {
    fullWidth = true;
    page = (
      <AnnualPage
        client={resolved.client}
        result={derived.annual}
        onBack={() => navigate(goBack())}
        onSave={() => void shell.saveNow()}
        onOpenPeriod={(periodId) => navigate(openMonthly(resolved.client.id, periodId))}
        updateAnnual={shell.updateAnnual}
      />
    );
  } else if (inWorkspace && resolved?.kind === 'sars-account') {
    fullWidth = true;
    page = (
      <SarsAccountPage
        client={resolved.client}
        saveFeedback={shell.notice}
        onBack={() => navigate(goBack())}
        onSave={() => void shell.saveNow()}
        updateSarsEvidence={shell.updateSarsEvidence}
      />
    );
  } else if (inWorkspace && location !== null && resolved === null) {
    page = (
      <section className="vat-card" aria-labelledby="unavailable-title">
        <p className="vat-eyebrow">Working paper unavailable</p>
        <h2 id="unavailable-title">This saved workspace link is no longer available</h2>
        <p className="vat-muted">
          The client or period may have changed since this working paper was opened. Return to the overview and choose a current period.
        </p>
        <button type="button" className="vat-button" onClick={() => navigate(openOverview(activeClient!.id))}>
          Back to Vatdesk overview
        </button>
      </section>
    );
  } else if (view === 'landing') {
    page = (
      <StartPage
        store={store}
        onStartNew={() => {
          shell.setSetupValue(emptySetupValue());
          setView('setup');
        }}
        onOpen={openClient}
        saveAndReplace={shell.saveAndReplace}
      />
    );
  } else if (view === 'setup') {
    page = (
      <ClientSetupForm
        value={shell.setupValue}
        onChange={shell.setSetupValue}
        onBack={() => setView('landing')}
        onCreate={createClientFromSetup}
      />
    );
  } else if (onOverview && activeClient && derived) {
    page = (
      <ClientOverview
        client={activeClient}
        periods={derived.periods}
        summary={derived.summary}
        annual={derived.annual}
        activeStatement={derived.activeStatement}
        exportMessage={shell.exportMessage}
        headingRef={headingRef}
        upload={upload}
        navigate={navigate}
        onExport={() => void shell.exportActiveClient()}
        onAddPeriod={addCustomPeriod}
      />
    );
  }

  return (
    <div className="vat-app" data-loaded={shell.loaded ? 'true' : 'false'}>
      <AppHeader
        inWorkspace={inWorkspace}
        loaderVariant={loaderVariant}
        lastSavedAt={shell.lastSavedAt}
        notice={shell.notice}
        lines={inWorkspace ? lines : []}
        onSwitchClient={switchClient}
        onSave={() => void shell.saveNow()}
        onExport={() => void shell.exportActiveClient()}
      />
      {!inWorkspace && lines.some((line) => line !== '') && (
        <div className="vat-notices" role="status">
          {lines
            .filter((line) => line !== '')
            .map((line, index) => (
              <p key={index}>{line}</p>
            ))}
        </div>
      )}
      <Suspense fallback={<p className="vat-muted" role="status">Loading…</p>}>
        {fullWidth ? page : page && <main className="vat-main">{page}</main>}
      </Suspense>
    </div>
  );
}
