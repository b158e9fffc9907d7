// The review warnings with a Noted button each. Marks belong to the change key: when it
// changes, every warning shows again. Nothing is stored.
import { useMemo, useState } from 'react';

export interface ReviewWarningsPanelProps {
  warnings: string[];
  changeKey?: string;
}

/** Each warning with its occurrence among equal texts: the second identical text is another warning. */
export function warningFingerprints(warnings: readonly string[]): string[] {
  const seen = new Map<string, number>();
  return warnings.map((text) => {
    const occurrence = (seen.get(text) ?? 0) + 1;
    seen.set(text, occurrence);
    return `${occurrence}\u0000${text}`;
  });
}

export function ReviewWarningsPanel({ warnings, changeKey }: ReviewWarningsPanelProps) {
  const key = changeKey ?? warnings.join('\n');
  const [noted, setNoted] = useState<{ key: string; marks: Set<string> }>({ key, marks: new Set() });
  const marks = noted.key === key ? noted.marks : new Set<string>();
  const prints = useMemo(() => warningFingerprints(warnings), [warnings]);

  if (warnings.length === 0) {
    return (
      <section className="tax-panel" aria-label="Review warnings">
        <h3 className="tax-panel-title">Review warnings</h3>
        <p className="tax-muted">No review warnings on the current compiled output.</p>
      </section>
    );
  }
  const open = warnings.map((text, index) => ({ text, print: prints[index]! })).filter((w) => !marks.has(w.print));
  return (
    <section className="tax-panel tax-panel-warn" aria-label="Review warnings">
      <h3 className="tax-panel-title">Review warnings</h3>
      {open.length === 0 ? (
        <p>All current review warnings have been noted.</p>
      ) : (
        <ul className="tax-warning-list">
          {open.map((warning) => (
            <li key={warning.print} data-guide-target="tax-recon-warning">
              <span>{warning.text}</span>
              <button
                type="button"
                className="tax-button tax-button-small"
                aria-label={`Noted: ${warning.text}`}
                onClick={() => setNoted({ key, marks: new Set(marks).add(warning.print) })}
              >
                Noted
              </button>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}
