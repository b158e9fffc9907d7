// A schedule row's "Linked difference" select. Every row offers every temporary line,
// so a long schedule against a long list of differences would draw hundreds of
// thousands of options; a row draws the full list only while the select is in use
// (focused or under the pointer) and otherwise only its current choice.
import { useState } from 'react';
import type { LinkChoice } from './scheduleFigures.ts';

export interface LinkSelectProps {
  value: string;
  choices: { groups: readonly LinkChoice[]; lines: readonly LinkChoice[] };
  ariaLabel: string;
  guideTarget?: string;
  onChange: (value: string) => void;
}

export function LinkSelect({ value, choices, ariaLabel, guideTarget, onChange }: LinkSelectProps) {
  const [active, setActive] = useState(false);
  const known = value === '' || choices.groups.some((c) => c.value === value) || choices.lines.some((c) => c.value === value);
  const current = choices.groups.find((c) => c.value === value) ?? choices.lines.find((c) => c.value === value);
  return (
    <select
      aria-label={ariaLabel}
      value={value}
      data-guide-target={guideTarget}
      onFocus={() => setActive(true)}
      onMouseEnter={() => setActive(true)}
      onBlur={() => setActive(false)}
      onChange={(event) => onChange(event.target.value)}
    >
      <option value="">— unlinked —</option>
      {!known && <option value={value}>(link no longer exists)</option>}
      {!active && current && <option value={current.value}>{current.label}</option>}
      {active && choices.groups.length > 0 && (
        <optgroup label="Groups (all lines net together)">
          {choices.groups.map((choice) => (
            <option key={choice.value} value={choice.value}>
              {choice.label}
            </option>
          ))}
        </optgroup>
      )}
      {active && choices.lines.length > 0 && (
        <optgroup label="Single lines">
          {choices.lines.map((choice) => (
            <option key={choice.value} value={choice.value}>
              {choice.label}
            </option>
          ))}
        </optgroup>
      )}
    </select>
  );
}
