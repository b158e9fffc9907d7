// What a period migrated from a first-version store kept of its old record: shown for
// reference beside the books, never used in a calculation.
import { Fragment } from 'react';
import { formatRand } from '../lib/format.ts';
import type { BooksAmount, PeriodMigrationEvidence } from '../store/records.ts';
import type { StoredMember } from '@tolvar/web/storedJson.ts';

const textOrDash = (value: StoredMember) => (typeof value === 'string' && value.trim() !== '' ? value : '—');

export function LegacyEvidencePanel({ evidence, booksNetVat }: { evidence: PeriodMigrationEvidence; booksNetVat: BooksAmount }) {
  const pairs: Array<[string, string]> = [
    ['Original period label', textOrDash(evidence.originalPeriodLabel)],
    ['Original period type', textOrDash(evidence.originalPeriodType)],
    ['Original status', textOrDash(evidence.originalStatus)],
    ['Explicit legacy books net', formatRand(booksNetVat)],
    ['Payments / refunds control', formatRand(evidence.paymentsRefunds)],
    ['Legacy explanation', textOrDash(evidence.explanation)],
    ['Legacy reviewer note', textOrDash(evidence.reviewerNote)],
  ];
  return (
    <section className="vat-subpanel" aria-label="Legacy V1 migration evidence">
      <p className="vat-eyebrow">Migration evidence</p>
      <h4>Legacy V1 values — reference only</h4>
      <p className="vat-muted">
        These fields preserve the original manual workbook record. They do not replace the current Box 13, Box 19, Box 20 or component-based books
        calculations. Verify them against the source before relying on the migrated period.
      </p>
      <dl className="vat-pairs">
        {pairs.map(([label, value]) => (
          <Fragment key={label}>
            <dt>{label}</dt>
            <dd>{value}</dd>
          </Fragment>
        ))}
      </dl>
    </section>
  );
}
