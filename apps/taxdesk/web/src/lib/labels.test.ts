import { describe, expect, it } from 'vitest';
import { formatFyeLabel, saveStatusText } from './labels.ts';

describe('saveStatusText', () => {
  it.each([
    [true, true, '2026-12-15T08:05:00Z', 'Saving…'],
    [false, true, '2026-12-15T08:05:00Z', 'Unsaved changes'],
    [false, false, 'not a time', 'Saved not a time'],
    [false, false, undefined, ''],
  ])('saving %s, unsaved %s, saved at %s', (saving, unsaved, at, text) => {
    expect(saveStatusText(saving, unsaved, at, 'en-ZA')).toBe(text);
  });

  it('shows the save time as two-digit hours and minutes', () => {
    const at = new Date(2026, 11, 15, 8, 5).toISOString();
    expect(saveStatusText(false, false, at, 'en-GB')).toBe('Saved 08:05');
  });
});

describe('formatFyeLabel', () => {
  it.each([
    ['2026-03-31', 'FYE 31 Mar 2026'],
    [' 2027-02-28 ', 'FYE 28 Feb 2027'],
    ['2026-12-01', 'FYE 01 Dec 2026'],
    ['2026-13-31', ''],
    ['2026-00-10', ''],
    ['31/03/2026', ''],
    ['', ''],
    [undefined, ''],
  ])('%s gives "%s"', (text, label) => {
    expect(formatFyeLabel(text)).toBe(label);
  });
});
