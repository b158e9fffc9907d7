// The page rule: the disclaimer until it is accepted on this computer; the workbook
// page once the open workbook is set up; before that the startup list or the setup form.
import { useState } from 'react';
import { ReconciliationReviewPage } from '../features/outputs/ReconciliationReviewPage.tsx';
import { TaxDisclosuresPage } from '../features/outputs/TaxDisclosuresPage.tsx';
import { TaxJournalsPage } from '../features/outputs/TaxJournalsPage.tsx';
import { DisclaimerPanel } from '../features/welcome/DisclaimerPanel.tsx';
import { SetupForm, type SetupDraft } from '../features/welcome/SetupForm.tsx';
import { StartupWorkbookList } from '../features/welcome/StartupWorkbookList.tsx';
import { WelcomeLayout } from '../features/welcome/WelcomeLayout.tsx';
import { WorkbookPage, type WorkbookTab } from '../features/workbook/WorkbookPage.tsx';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';

export const DISCLAIMER_KEY = 'tolvar-taxdesk.disclaimerAccepted.v1';

function readAccepted(): boolean {
  try {
    return window.localStorage.getItem(DISCLAIMER_KEY) === 'true';
  } catch {
    return false;
  }
}

function TitleOnly({ title }: { title: string }) {
  return (
    <section className="tax-panel">
      <h2 className="tax-heading">{title}</h2>
    </section>
  );
}

export function TaxdeskApp() {
  const { currentWorkbook, startNewWorkbook } = useTaxWorkbook();
  const [accepted, setAccepted] = useState(readAccepted);
  const [mode, setMode] = useState<'choose' | 'setup'>('choose');
  const [tab, setTab] = useState<WorkbookTab>('current');
  const [draft, setDraft] = useState<SetupDraft>();
  // The guide centre is not part of this page yet; its entry buttons do nothing.
  const openGuide = () => undefined;

  if (!accepted) {
    return (
      <WelcomeLayout>
        <DisclaimerPanel
          onAccepted={() => {
            try {
              window.localStorage.setItem(DISCLAIMER_KEY, 'true');
            } catch {
              // The disclaimer then shows again next time.
            }
            setAccepted(true);
          }}
        />
      </WelcomeLayout>
    );
  }
  if (currentWorkbook.setupComplete === true) {
    return (
      <WorkbookPage
        tab={tab}
        onTabChange={setTab}
        onOpenGuide={openGuide}
        onEditSetup={() => {
          setDraft(undefined);
          setMode('setup');
        }}
        pages={{
          current: <TitleOnly title="Current Tax" />,
          deferred: <TitleOnly title="Deferred Tax" />,
          reconciliation: <ReconciliationReviewPage />,
          journals: <TaxJournalsPage />,
          disclosure: <TaxDisclosuresPage />,
        }}
      />
    );
  }
  return (
    <WelcomeLayout>
      {mode === 'setup' ? (
        <SetupForm initialDraft={draft} onDraftChange={setDraft} onOpenGuide={openGuide} onWorkbookOpened={() => setDraft(undefined)} />
      ) : (
        <StartupWorkbookList
          onNewEntity={() => {
            setDraft(undefined);
            startNewWorkbook();
            setMode('setup');
          }}
          onWorkbookOpened={() => undefined}
        />
      )}
    </WelcomeLayout>
  );
}
