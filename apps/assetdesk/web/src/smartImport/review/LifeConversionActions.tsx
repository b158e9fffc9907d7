// The conversions offered on a class's questioned useful lives: each available reading
// (a rate, or months) turned into years for that class's rows only.
import type { IssueGroup } from '../issueGroup.ts';
import { lifeChanges, suspiciousLifeRows, type LifeReadingChoice } from '../suspiciousLives.ts';
import { lifeConversionText, type ReviewAction } from './decisionActions.ts';
import { itemRef } from './fixActions.ts';
import type { ReviewState } from './reviewState.ts';

export function LifeConversionActions({ item, state, onAction }: { item: IssueGroup; state: ReviewState; onAction(action: ReviewAction): void }) {
  const table = suspiciousLifeRows(state.rows, item, state.sheetMappings);
  const classes = [...new Set(table.rows.map((entry) => entry.className))];
  const assetClass = classes.length === 1 ? classes[0] : classes.join(', ');
  const readings: { reading: LifeReadingChoice; label: string }[] = [
    { reading: 'rate', label: table.rateButtonLabel },
    { reading: 'months', label: table.monthsButtonLabel },
  ];
  const offers = readings.map((entry) => ({ ...entry, changes: lifeChanges(table.rows, entry.reading) })).filter((entry) => entry.changes.length > 0);
  if (offers.length === 0) return null;
  return (
    <div className="flex flex-wrap gap-2" role="group" aria-label="Convert useful lives">
      {offers.map(({ reading, label, changes }) => (
        <button key={reading} type="button" className="adk-btn"
          onClick={() => onAction({
            kind: 'convert_lives', title: item.title, assetClass, changes,
            record: { item: itemRef(item), decision: lifeConversionText(changes.length, assetClass, reading) },
          })}>
          {label}
        </button>
      ))}
    </div>
  );
}
