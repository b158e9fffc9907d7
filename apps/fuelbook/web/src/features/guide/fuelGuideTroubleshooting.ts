// The questions Troubleshooting & Controls answers, each with the slides that explain it;
// "Open this page in the app" opens the first related slide's page.
import type { GuideTroubleshootingEntry } from '@tolvar/web/guide/guideContent.ts';

type Entry = Omit<GuideTroubleshootingEntry, 'page'>;

const ENTRIES: Entry[] = [
  {
    id: 'cant-post', question: 'Why can’t I post?',
    answer: 'Posting waits until the sheet validates without errors and, for rows from a returned PDF, until every field review is done and the import is acknowledged.',
    slideIds: ['validation-errors', 'pdf-ack', 'post-success'], searchTerms: ['post', 'validation', 'acknowledge'],
  },
  {
    id: 'sheet-not-ready', question: 'Why is this sheet not ready?',
    answer: 'The sheet still has rows to capture, a validation error, or a voided row without its replacement. Its status badge shows where it stands.',
    slideIds: ['sheet-lifecycle', 'validation-errors', 'void-replace'], searchTerms: ['sheet', 'status', 'void'],
  },
  {
    id: 'accept-dip', question: 'Why must I accept the dip?',
    answer: 'The accepted closing dip is the physical check on the week’s posted issues. Until it is accepted the tank week is awaiting a dip and cannot reconcile.',
    slideIds: ['dip-entry', 'dip-accept'], searchTerms: ['dip', 'closing', 'measurement'],
  },
  {
    id: 'tank-unreconciled', question: 'Why is the tank week unreconciled?',
    answer: 'The week has no accepted dip yet, or the dip differs from expected closing stock. A shortage is recorded separately; a difference that needs correction points to a missing row.',
    slideIds: ['tank-week-control', 'balanced', 'shortage'], searchTerms: ['reconcile', 'tank week', 'variance'],
  },
  {
    id: 'asset-mixed', question: 'Why is this asset mixed use?',
    answer: 'Its default use is mixed because it works both in qualifying activities and elsewhere, such as on public roads. Each of its issues needs a reviewed percentage.',
    slideIds: ['asset-mixed', 'mixed'], searchTerms: ['mixed', 'bakkie', 'apportion'],
  },
  {
    id: 'why-100', question: 'Why did the app suggest 100%?',
    answer: 'Both the asset and the activity on the row qualify by their register defaults, so the issue was classified fully eligible. You can still review it.',
    slideIds: ['asset-dedicated', 'auto-100'], searchTerms: ['100', 'eligible', 'automatic'],
  },
  {
    id: 'why-0', question: 'Why did the app suggest 0%?',
    answer: 'The activity or the asset does not qualify by its register default, for example ROAD or the yard generator, so the issue was excluded from the claim.',
    slideIds: ['activity-defaults', 'auto-0'], searchTerms: ['0%', 'not eligible', 'road'],
  },
  {
    id: 'still-attention', question: 'Why is this issue still in attention?',
    answer: 'It has no saved review yet, or its latest review was made before a change to the issue. Save a review with a decision, initials and note.',
    slideIds: ['attention', 'review-history'], searchTerms: ['attention', 'review', 'unresolved'],
  },
  {
    id: 'cant-signoff', question: 'Why can’t I sign off?',
    answer: 'Sign-off needs every issue of the period resolved and every tank week reconciled. The sign-off card names what is still open.',
    slideIds: ['period-signoff', 'attention'], searchTerms: ['sign-off', 'signoff', 'period'],
  },
  {
    id: 'vat-blocked', question: 'Why is VAT201 blocked or stale?',
    answer: 'The VAT201 summary waits for the period sign-off, and becomes stale when records change after its review. Its blocker names the first missing step.',
    slideIds: ['vat-blocked', 'vat-current', 'stale-controls'], searchTerms: ['vat201', 'stale', 'blocked'],
  },
  {
    id: 'cant-export', question: 'Why can’t I export the final workbook?',
    answer: 'The final export needs the period signed off, the VAT201 summary reviewed and current, and no stale control. A draft can be exported at any time.',
    slideIds: ['draft-final', 'vat-blocked', 'final-workbook'], searchTerms: ['export', 'final', 'workbook'],
  },
  {
    id: 'draft-final', question: 'What is the difference between draft and final export?',
    answer: 'A draft is marked as draft on every sheet and may be exported at any time for review. The final workbook is exported only when every control is complete.',
    slideIds: ['draft-final', 'final-workbook'], searchTerms: ['draft', 'final', 'evidence'],
  },
  {
    id: 'pdf-importer', question: 'What does the PDF importer read?',
    answer: 'It checks that the PDF belongs to the selected business, tank, week, sheet, and three-page form before suggesting values for review. It never posts rows automatically.',
    slideIds: ['import-start', 'import-identity', 'import-page-order'], searchTerms: ['pdf', 'scan', 'import'],
  },
  {
    id: 'handwriting-confidence', question: 'What does handwriting confidence mean?',
    answer: 'It is how sure the local recognizer is of a value it read from the handwriting. Low confidence marks a field to check; every value is still yours to confirm.',
    slideIds: ['prefill-confidence', 'prefill-correct'], searchTerms: ['handwriting', 'confidence', 'recognition'],
  },
  {
    id: 'shortage', question: 'Why does a 12 L shortage remain excluded?',
    answer: 'Measured closing stock was 12 L below expected stock. Unexplained losses are never eligible, so the shortage stays excluded while the valid issue rows keep their classification.',
    slideIds: ['shortage', 'shortage-treatment'], searchTerms: ['shortage', '12', 'loss'],
  },
  {
    id: 'sample-demo', question: 'What does opening the sample demo do?',
    answer: 'It saves the client and opens a separate fictional sample workspace. Exploring or resetting the sample cannot overwrite client data.',
    slideIds: ['sample-demo', 'control-local'], searchTerms: ['sample', 'demo', 'practice'],
  },
  {
    id: 'return-client', question: 'How do I return to client data?',
    answer: 'Use the return button beside the demo tag in the header. The client’s company opens again as you left it.',
    slideIds: ['sample-demo'], searchTerms: ['return', 'client', 'demo'],
  },
];

/** The entries, each opening the page of its first related slide. */
export function troubleshootingEntries(pageOfSlide: (slideId: string) => { page: string; navigateOptions?: Record<string, string> }): GuideTroubleshootingEntry[] {
  return ENTRIES.map((entry) => {
    const first = pageOfSlide(entry.slideIds[0]);
    return { ...entry, page: first.page, ...(first.navigateOptions ? { navigateOptions: first.navigateOptions } : {}) };
  });
}
