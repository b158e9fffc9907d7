// The workbook page with its five pages; loaded on first use, so the welcome screens
// start without the workbook pages and the spreadsheet export behind them.
import { ReconciliationReviewPage } from '../features/outputs/ReconciliationReviewPage.tsx';
import { TaxDisclosuresPage } from '../features/outputs/TaxDisclosuresPage.tsx';
import { TaxJournalsPage } from '../features/outputs/TaxJournalsPage.tsx';
import { WorkbookPage, type WorkbookTab } from '../features/workbook/WorkbookPage.tsx';
import type { GuideHost } from '../guide/GuideHost.tsx';
import { CurrentTaxPage } from '../current/CurrentTaxPage.tsx';
import { DeferredTaxPage } from '../deferred/DeferredTaxPage.tsx';
import { openGuideAt } from '../guideEntry.ts';

export default function WorkbookScreen({
  guide,
  tab,
  onTabChange,
  onEditSetup,
}: {
  guide: GuideHost;
  tab: WorkbookTab;
  onTabChange(tab: WorkbookTab): void;
  onEditSetup(): void;
}) {
  const requests = guide.requests;
  return (
    <WorkbookPage
      tab={tab}
      onTabChange={onTabChange}
      onOpenGuide={() => openGuideAt('')}
      onEditSetup={onEditSetup}
      pages={{
        current: (
          <CurrentTaxPage
            initialHelper={guide.openHelper ?? undefined}
            helperRequest={requests.helperRequest ?? undefined}
            suppressInitialCompile={requests.suppressInitialCompile}
            onHelperChange={requests.onHelperChange}
            onOpenGuide={(section) => openGuideAt(section)}
          />
        ),
        deferred: (
          <DeferredTaxPage
            initialExpanded={guide.workspaceOpen}
            workspaceRequest={requests.workspaceRequest ?? undefined}
            suppressInitialCompile={requests.suppressInitialCompile}
            onExpandedChange={requests.onExpandedChange}
            onOpenGuide={(rowId) => openGuideAt(rowId ?? '')}
          />
        ),
        reconciliation: <ReconciliationReviewPage />,
        journals: <TaxJournalsPage />,
        disclosure: <TaxDisclosuresPage />,
      }}
    />
  );
}
