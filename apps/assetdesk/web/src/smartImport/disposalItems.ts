// Review items about rows that may not be assets held at take-on: disposals, pairs that
// cancel, movements, and empty placeholder lines. Each keeps rows out or asks; none
// deletes anything.
import type { IssueGroup } from './issueGroup.ts';
import { excludeRows, reviewIndividualRows, reviewItem } from './reviewItem.ts';
import type { StagedRow } from './stagedRow.ts';

const ids = (rows: readonly StagedRow[]) => rows.map((row) => row.id);

/** The first `limit` distinct texts, joined by spaces. */
export function distinctTexts(texts: readonly string[], limit: number): string {
  const seen: string[] = [];
  for (const text of texts) {
    const trimmed = text.trim();
    if (trimmed !== '' && !seen.includes(trimmed)) seen.push(trimmed);
    if (seen.length === limit) break;
  }
  return seen.join(' ');
}
const withNotes = (lead: string, notes: string) => (notes === '' ? lead : `${lead} ${notes}`);

const AMOUNT_SIGNALS = ['proceeds_value', 'profit_loss_value'];

/** Active rows outside any pair with disposal proceeds or a profit or loss on disposal, but no disposal date. */
export function disposalNoDateItem(activeRows: readonly StagedRow[]): IssueGroup | null {
  const rows = activeRows.filter((row) => row.possibleDisposalPairId === undefined
    && (row.values.disposalDate ?? '').trim() === ''
    && (row.disposalEvidence?.signals ?? []).some((signal) => AMOUNT_SIGNALS.includes(signal)));
  if (rows.length === 0) return null;
  const id = 'disposal-evidence-no-date';
  return reviewItem({
    id,
    issueType: 'disposal_no_date',
    severity: 'medium',
    title: 'Disposal amounts with no disposal date',
    description: 'These rows carry disposal proceeds or a profit/loss on disposal, but no disposal date. Tolvar cannot tell whether the asset was still held at the take-on date, so it does not decide for you: the asset imports as active unless you exclude it.',
    affectedRowIds: ids(rows),
    recommendedTreatment: 'Confirm whether each asset was still held at the take-on date. If it was disposed of before then, exclude it.',
    suggestedFixes: [
      {
        id: `${id}-keep-active`,
        label: 'Keep these assets — they were held at the take-on date',
        description: 'Import these rows as active assets exactly as the source states them. The disposal amounts are left for you to capture in Tolvar.',
        action: 'accept_warning',
        resultHint: 'Accepted — imported as active assets.',
      },
      reviewIndividualRows(id),
      excludeRows(id, 'Deliberately keep these rows off the clean class sheets.'),
    ],
  });
}

/** Rows with strong disposal evidence, kept out of the class sheets. */
export function disposalEvidenceItem(rows: readonly StagedRow[]): IssueGroup | null {
  if (rows.length === 0) return null;
  const reasons = distinctTexts(rows.flatMap((row) => row.disposalEvidence?.reasons ?? []), 3);
  return reviewItem({
    id: 'disposal-evidence',
    issueType: 'disposal_evidence',
    severity: 'high',
    title: 'Rows look like disposals',
    description: withNotes('These rows look like disposals, sales, scrappings or write-offs rather than active assets, so they are kept out of the class sheets.', reasons),
    affectedRowIds: ids(rows),
    suggestedFixes: [{
      id: 'keep-disposal-evidence-out-of-active',
      label: 'Keep out of active assets',
      description: 'Accept that these rows stay on Smart Import Disposals/Anomalies and do not import as active assets.',
      action: 'accept_warning',
    }],
  });
}

/** Active rows of disposal pairs nobody has reviewed yet. */
export function possibleDisposalsItem(rowIds: readonly string[]): IssueGroup | null {
  if (rowIds.length === 0) return null;
  return reviewItem({
    id: 'possible-disposals',
    issueType: 'possible_disposals',
    severity: 'high',
    title: 'Possible disposal pairs',
    description: 'Tolvar found positive and negative rows that may cancel each other out. Negative disposal rows stay out of class sheets by default.',
    affectedRowIds: [...rowIds],
    suggestedFixes: [{
      id: 'keep-possible-disposals-as-review',
      label: 'Keep as disposal review',
      description: 'Accept the current disposal-review treatment. No pair is merged or deleted.',
      action: 'accept_warning',
    }],
  });
}

/** Transfers, reclassifications and unmatched negative movements found among the rows. */
export function transferMovementItem(rowIds: readonly string[], notes: readonly string[]): IssueGroup | null {
  if (rowIds.length === 0) return null;
  return reviewItem({
    id: 'transfer-movement-rows',
    issueType: 'transfer_movement',
    severity: 'high',
    title: 'Transfers, reclassifications and unresolved movements',
    description: withNotes(
      'These rows look like transfers, reclassifications, journals, corrections, or unmatched negative movements rather than active assets. They are kept out of the clean class sheets and exported to Smart Import Anomalies for accountant review — nothing is deleted.',
      distinctTexts(notes, 2),
    ),
    affectedRowIds: [...rowIds],
    suggestedFixes: [{
      id: 'keep-transfer-movement-on-anomaly-list',
      label: 'Keep on anomaly list',
      description: 'Accept that these rows stay out of active class sheets and remain on Smart Import Anomalies for accountant review.',
      action: 'accept_warning',
    }],
  });
}

/** Active rows with no cost, accumulated depreciation or book value. */
export function zeroValueItem(rowIds: readonly string[]): IssueGroup | null {
  if (rowIds.length === 0) return null;
  return reviewItem({
    id: 'zero-value-blank-rows',
    issueType: 'zero_value_rows',
    severity: 'medium',
    title: 'Zero-value / blank asset rows',
    description: 'These rows carry no cost, accumulated depreciation, book value, or meaningful description. They are probably empty lines or placeholders, not assets. You can move them to the Anomaly List — nothing is deleted.',
    affectedRowIds: [...rowIds],
    suggestedFixes: [],
  });
}
