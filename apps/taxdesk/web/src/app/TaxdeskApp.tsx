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
import { CurrentTaxPage, type WorksheetHelper } from '../current/CurrentTaxPage.tsx';
import { DeferredTaxPage } from '../deferred/DeferredTaxPage.tsx';
import { openGuideAt } from '../guideEntry.ts';

export const DISCLAIMER_KEY = 'tolvar-taxdesk.disclaimerAccepted.v1';

function readAccepted(): boolean {
  try {
    return window.localStorage.getItem(DISCLAIMER_KEY) === 'true';
  } catch {
    return false;
  }
}

export function TaxdeskApp() {
  const { currentWorkbook, startNewWorkbook } = useTaxWorkbook();
  const [accepted, setAccepted] = useState(readAccepted);
  const [mode, setMode] = useState<'choose' | 'setup'>('choose');
  const [tab, setTab] = useState<WorkbookTab>('current');
  const [draft, setDraft] = useState<SetupDraft>();
  // The worksheet and the schedule workspace open on the tabs, so a return to the tab
  // shows them again.
  const [helper, setHelper] = useState<WorksheetHelper | null>(null);
  const [expanded, setExpanded] = useState(false);
  const openGuide = () => openGuideAt('workbook');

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
          current: <CurrentTaxPage initialHelper={helper ?? undefined} onHelperChange={setHelper} onOpenGuide={(section) => openGuideAt(`current/${section}`)} />,
          deferred: (
            <DeferredTaxPage
              initialExpanded={expanded}
              onExpandedChange={setExpanded}
              onOpenGuide={(rowId) => openGuideAt(rowId === undefined ? 'deferred' : `deferred/row/${rowId}`)}
            />
          ),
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
