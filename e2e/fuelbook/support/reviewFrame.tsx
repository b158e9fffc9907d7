// The claim review screens over the real document store, for their browser tests: the
// Eligibility review, VAT201 and Eligible litres pages with a plain page switch that
// follows their navigation; a page outside the three is named, not opened.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { DocumentProvider } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { PAGE_TITLES, type NavigateOptions } from '../../../apps/fuelbook/web/src/lib/pages.ts';
import { EligibilityReviewScreen } from '../../../apps/fuelbook/web/src/features/eligibility/index.ts';
import { Vat201ReviewScreen } from '../../../apps/fuelbook/web/src/features/vat201/index.ts';
import { EligibleLitresReport } from '../../../apps/fuelbook/web/src/features/reports/index.ts';

const PAGES = ['eligibility', 'vat201', 'eligible'] as const;
type FramePage = (typeof PAGES)[number];

function ReviewFrame() {
  const [page, setPage] = useState<FramePage>('eligibility');
  const [movementId, setMovementId] = useState<string | null>(null);
  const [elsewhere, setElsewhere] = useState<string | null>(null);
  const navigate = (target: string, options?: NavigateOptions) => {
    if (!(PAGES as readonly string[]).includes(target)) return setElsewhere(target);
    setElsewhere(null);
    setPage(target as FramePage);
    if (options && 'movementId' in options) setMovementId(options.movementId ?? null);
  };
  return (
    <div className="mx-auto max-w-6xl space-y-4 p-4">
      <nav aria-label="Review pages" className="flex gap-2">
        {PAGES.map((p) => (
          <button key={p} type="button" className={p === page ? 'btn-primary' : 'btn-secondary'} aria-current={p === page ? 'page' : undefined}
            onClick={() => navigate(p, { movementId: null })}>
            {PAGE_TITLES[p]}
          </button>
        ))}
      </nav>
      {elsewhere ? <p role="status" data-testid="navigated-elsewhere">{elsewhere}</p> : null}
      <main className="space-y-4">
        <h1 className="text-2xl font-semibold">{PAGE_TITLES[page]}</h1>
        {page === 'eligibility' ? <EligibilityReviewScreen selectedMovementId={movementId} navigate={navigate} /> : null}
        {page === 'vat201' ? <Vat201ReviewScreen navigate={navigate} /> : null}
        {page === 'eligible' ? <EligibleLitresReport navigate={navigate} /> : null}
      </main>
    </div>
  );
}

createRoot(document.getElementById('root')!).render(
  <DocumentProvider>
    <ReviewFrame />
  </DocumentProvider>,
);
