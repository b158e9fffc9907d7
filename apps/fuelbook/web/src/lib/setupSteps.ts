// The eight rows of the getting-started checklist and which of them are done, from the
// company document and the stages of its selected period's claim workflow.
import type { NextActionState } from './claim/nextAction.ts';
import type { DieselDocument } from './model/document.ts';
import type { PageId } from './pages.ts';

export interface SetupStep {
  n: number;
  id: string;
  title: string;
  what: string;
  page: PageId;
  cta: string;
  done: boolean;
}

type Workflow = Pick<NextActionState, 'stages' | 'summary'>;

export function buildSetupSteps(doc: DieselDocument, workflow: Workflow): SetupStep[] {
  const stageDone = (...ids: string[]) =>
    ids.every((id) => {
      const status = workflow.stages.find((s) => s.id === id)?.status;
      return status === 'complete' || status === 'not_applicable';
    });
  const business = doc.business;
  const rows: Omit<SetupStep, 'n'>[] = [
    {
      id: 'company', title: 'Company details', what: 'Capture the farm or company name, VAT number and diesel refund registration.',
      page: 'company', cta: 'Open Company',
      done: Boolean(business.name?.trim()) && Boolean(business.vatNumber?.trim()) && business.dieselRefundRegistered === true,
    },
    {
      id: 'tanks', title: 'Add your tanks', what: 'Register each storage tank with a short code (TA1, TA2) and its current dip.',
      page: 'tanks', cta: 'Open Tanks', done: doc.tanks.some((t) => t.active),
    },
    {
      id: 'assets', title: 'Add your assets', what: 'Register the machines and equipment that receive diesel.',
      page: 'assets', cta: 'Open Assets', done: doc.assets.some((a) => a.active),
    },
    {
      id: 'activities', title: 'Set up activities', what: 'Create the short work codes used on weekly issue sheets.',
      page: 'activities', cta: 'Open Activities', done: doc.activities.some((a) => a.active),
    },
    {
      id: 'setup', title: 'Record a purchase', what: 'Capture a supplier invoice and route the diesel into the litre ledger.',
      page: 'setup', cta: 'Open Purchases', done: stageDone('purchases'),
    },
    {
      id: 'sheets', title: 'Generate and capture weekly sheets',
      what: 'Generate each tank\'s weekly sheet, review returned rows, post valid issues and capture the dip.',
      page: 'sheets', cta: 'Open Weekly sheets', done: stageDone('weekly_sheets', 'capture_dips'),
    },
    {
      id: 'review', title: 'Reconcile and review eligibility',
      what: 'Accept tank closes, resolve controls, review every issue and sign off the period.',
      page: 'exceptions', cta: 'Open Exceptions / close',
      done: workflow.summary.allocatedIssueLitres > 0 && stageDone('tank_reconciliation', 'eligibility_review', 'period_signoff'),
    },
    {
      id: 'vat201-export', title: 'Review VAT201 and export workbook',
      what: 'Complete the period-specific VAT201 review, then export the final accountant evidence workbook.',
      page: 'vat201', cta: 'Open VAT201 summary', done: stageDone('vat201_review', 'evidence_workbook'),
    },
  ];
  return rows.map((row, i) => ({ n: i + 1, ...row }));
}

/** The first step not done, or none when all are. */
export const nextSetupStep = (steps: readonly SetupStep[]): SetupStep | null => steps.find((s) => !s.done) ?? null;
