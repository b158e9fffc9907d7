// Review items for useful lives whose unit is in doubt for their class: a "20" on a
// computer may be a 20 % rate. One item per class; nothing converts until the user asks.
import { depreciates } from '../model/assetClasses.ts';
import { distinctTexts } from './disposalItems.ts';
import type { IssueGroup } from './issueGroup.ts';
import { lifeReading } from './lifeReading.ts';
import { reviewItem } from './reviewItem.ts';
import { slugOf } from './reviewRows.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';
import { suspiciousLifeRows } from './suspiciousLives.ts';
import { rowClass } from './reviewStatus.ts';

function questioned(row: StagedRow): boolean {
  const className = rowClass(row);
  const life = row.values.usefulLife;
  if (className === null || !depreciates(className) || typeof life !== 'number' || !(life > 0)) return false;
  if (row.values.depreciationProvenance?.alreadyConverted) return false;
  const reading = lifeReading(className, life);
  return reading.suspicious || reading.movableBand !== 'ok';
}

/**
 * Rows whose life reads oddly for their class, per class. `rows` are the active asset
 * rows with a depreciable balance.
 */
export function suspiciousLifeItems(rows: readonly StagedRow[], mappings: readonly SheetMapping[]): IssueGroup[] {
  const byClass = new Map<string, StagedRow[]>();
  for (const row of rows) {
    if (!questioned(row)) continue;
    const className = rowClass(row) ?? '';
    const list = byClass.get(className);
    if (list) list.push(row);
    else byClass.set(className, [row]);
  }
  return [...byClass.entries()].map(([className, grouped]) => {
    const id = `suspicious-useful-life-${slugOf(className)}`;
    const affectedRowIds = grouped.map((row) => row.id);
    const table = suspiciousLifeRows(grouped, { affectedRowIds }, mappings);
    const rateActions = new Set(table.rows.flatMap((entry) => (entry.rateAction ? [entry.rateAction] : [])));
    const notes = distinctTexts(grouped.map((row) => lifeReading(className, row.values.usefulLife ?? 0).note), 2);
    const lead = 'The source values are kept exactly as found. Tolvar does not know whether they are years, months or depreciation rates; the review panel shows each available reading and its result.';
    return reviewItem({
      id,
      issueType: 'suspicious_useful_life',
      severity: 'high',
      title: `${className}: check the useful life unit`,
      description: notes === '' ? lead : `${lead} ${notes}`,
      affectedRowIds,
      suggestedFixes: [
        {
          id: `${id}-convert`,
          label: rateActions.size === 1 ? [...rateActions][0] : `Convert ${className} rate-like values`,
          description: `Convert the values for ${className} only, using the reading you choose on the review panel. Other classes are not changed.`,
          action: 'review_rows',
        },
        {
          id: `${id}-keep`,
          label: `Keep ${className} values as stated in the source`,
          description: 'Import the useful life values exactly as the client\'s register states them. Nothing is converted or excluded.',
          action: 'accept_warning',
          resultHint: `Accepted — ${className} useful lives imported as stated; rows remain export eligible.`,
        },
      ],
    });
  });
}
