import { describe, expect, it } from 'vitest';
import { completionLines, confirmLines } from './commitTexts.ts';

const text = (c: Parameters<typeof confirmLines>[0]) => confirmLines(c).map((l) => `${l.before}${l.emphasis ?? ''}${l.after ?? ''}`);

describe('commit sentences', () => {
  it.each([
    [
      { imported: 1, resolved: 0, review: 0, updates: 0, errors: 3 },
      ['1 new asset will be added (1 imported).', '3 error rows will be skipped and remain in the staging area.'],
    ],
    [
      { imported: 2, resolved: 1, review: 1, updates: 2, errors: 1 },
      [
        '3 new assets will be added (2 imported, 1 resolved).',
        '1 legacy asset will be imported with unresolved issues and flagged for review in Register Health.',
        '2 existing assets will have tax fields merged (no other data is overwritten).',
        '1 error row will be skipped and remain in the staging area.',
      ],
    ],
    [{ imported: 0, resolved: 0, review: 0, updates: 1, errors: 0 }, ['1 existing asset will have tax fields merged (no other data is overwritten).']],
  ])('confirmation lines for %j', (counts, lines) => {
    expect(text(counts)).toEqual(lines);
  });

  it('sets "skipped" apart for italics', () => {
    expect(confirmLines({ imported: 0, resolved: 0, review: 0, updates: 0, errors: 2 })[0]).toMatchObject({ emphasis: 'skipped' });
  });

  it.each([
    [{ added: 1, updated: 0, review: 0, remaining: 3 }, ['1 new asset added to the register.', '3 rows could not be imported and remain in the staging area below — fix or discard them, or start another import.']],
    [
      { added: 2, updated: 1, review: 1, remaining: 1 },
      [
        '2 new assets added to the register.',
        '1 existing asset updated with tax data.',
        '1 asset was imported with unresolved issues and flagged for review. These remain visible in Register Health until resolved.',
        '1 row could not be imported and remains in the staging area below — fix or discard them, or start another import.',
      ],
    ],
    [{ added: 0, updated: 0, review: 2, remaining: 0 }, ['2 assets were imported with unresolved issues and flagged for review. These remain visible in Register Health until resolved.']],
  ])('banner lines for %j', (outcome, lines) => {
    expect(completionLines(outcome)).toEqual(lines);
  });
});
