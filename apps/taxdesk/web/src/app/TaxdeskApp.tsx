// The page rule: the disclaimer until it is accepted on this computer; the workbook
// page once the open workbook is set up; before that the startup list or the setup form.
import { lazy, Suspense, useState, type ReactNode } from 'react';
import { DisclaimerPanel } from '../features/welcome/DisclaimerPanel.tsx';
import { SetupForm, type SetupDraft } from '../features/welcome/SetupForm.tsx';
import { StartupWorkbookList } from '../features/welcome/StartupWorkbookList.tsx';
import { WelcomeLayout } from '../features/welcome/WelcomeLayout.tsx';
import type { WorkbookTab } from '../features/workbook/WorkbookPage.tsx';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { GuideFrame, useGuideHost } from '../guide/GuideHost.tsx';
import type { GuidePage } from '../guide/taxGuideTypes.ts';
import { openGuideAt } from '../guideEntry.ts';

const WorkbookScreen = lazy(() => import('./WorkbookScreen.tsx'));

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
  // A page the guide has moved the shell to, shown instead of the page rule's.
  const [surface, setSurface] = useState<GuidePage | null>(null);
  const rulePage: GuidePage = !accepted ? 'disclaimer' : currentWorkbook.setupComplete === true ? 'workbook' : mode === 'setup' ? 'setup' : 'startup';
  const page = surface ?? rulePage;
  const guide = useGuideHost({ page, rulePage, tab, setSurface, setMode, setTab });
  const openGuide = () => openGuideAt('');
  const framed = (body: ReactNode) => <GuideFrame host={guide}>{body}</GuideFrame>;

  if (page === 'disclaimer') {
    return framed(
      <WelcomeLayout>
        <DisclaimerPanel
          onAccepted={() => {
            try {
              window.localStorage.setItem(DISCLAIMER_KEY, 'true');
            } catch {
              // The disclaimer then shows again next time.
            }
            setAccepted(true);
            setSurface(null);
          }}
        />
      </WelcomeLayout>,
    );
  }
  if (page === 'workbook') {
    return framed(
      <Suspense fallback={null}>
        <WorkbookScreen
          guide={guide}
          tab={tab}
          onTabChange={setTab}
          onEditSetup={() => {
            setDraft(undefined);
            setMode('setup');
          }}
        />
      </Suspense>,
    );
  }
  return framed(
    <WelcomeLayout>
      {page === 'setup' ? (
        <SetupForm initialDraft={draft} onDraftChange={setDraft} onOpenGuide={openGuide} onWorkbookOpened={() => setDraft(undefined)} />
      ) : (
        <StartupWorkbookList
          onNewEntity={() => {
            setDraft(undefined);
            startNewWorkbook();
            setSurface(null);
            setMode('setup');
          }}
          onWorkbookOpened={() => setSurface(null)}
        />
      )}
    </WelcomeLayout>,
  );
}
