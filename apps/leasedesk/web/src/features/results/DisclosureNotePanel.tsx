// One lease's disclosure: the note text and, when present, its tables.
import { formatCurrency } from '@tolvar/web/money';
import { DisclosureTable } from '../../components/widgets.tsx';

export interface LeaseDisclosureDetail {
  reportingDate: string;
  rouMovement: { atCommencement: number | string; additions: number | string; depreciation: number | string; atReportingDate: number | string };
  liabilitySplit: { total: number | null; current: number | null; nonCurrent: number | null };
  maturityAnalysis: Array<{ label: string; leaseLiability: number | null }>;
}

export function DisclosureNotePanel({ note, detail, currency }: { note: string; detail?: LeaseDisclosureDetail | null; currency: string }) {
  const money = (v: number | string | null | undefined) => formatCurrency(v ?? 0, currency);
  return (
    <div className="flex flex-col gap-4">
      <section className="ldk-panel">
        <h3 className="ldk-section-title">Financial statement note</h3>
        <p className="mt-2 whitespace-pre-line text-sm text-gray-700 dark:text-slate-300">{note}</p>
      </section>
      {detail && (
        <section className="ldk-panel flex flex-col gap-4">
          <h3 className="ldk-section-title">Disclosure tables</h3>
          <p className="text-xs text-gray-500 dark:text-slate-400">First reporting period after commencement — reporting date {detail.reportingDate}</p>
          <DisclosureTable
            title="Right-of-use asset movement"
            headers={['', 'Amount']}
            rows={[
              ['At commencement', money(detail.rouMovement.atCommencement)],
              ['Additions', money(detail.rouMovement.additions)],
              ['Depreciation charge', money(detail.rouMovement.depreciation)],
              ['At reporting date', money(detail.rouMovement.atReportingDate)],
            ]}
          />
          <DisclosureTable
            title="Lease liability split"
            headers={['Classification', 'Amount']}
            rows={[
              ['Total lease liability', money(detail.liabilitySplit.total)],
              ['Current portion', money(detail.liabilitySplit.current)],
              ['Non-current portion', money(detail.liabilitySplit.nonCurrent)],
            ]}
          />
          {detail.maturityAnalysis.length > 0 && (
            <DisclosureTable
              title="Maturity analysis — undiscounted lease payments"
              headers={['Period', 'Payments']}
              rows={detail.maturityAnalysis.map((b) => [b.label, money(b.leaseLiability)])}
            />
          )}
        </section>
      )}
    </div>
  );
}
