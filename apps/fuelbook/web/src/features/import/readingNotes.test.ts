import { describe, expect, it } from 'vitest';
import { readingNotes } from './readingNotes.ts';

const BLANK = 'One or more printed rows appeared blank; manual capture remains available.';
const CLOSE = 'No close-page values were recognized; the signed PDF remains linked as evidence.';

describe('the reading notes of a prepared import', () => {
  it.each([
    ['one note', [BLANK], '1 reading note', [BLANK]],
    ['the same note from pages 1 and 2', [BLANK, BLANK], '1 reading note', [BLANK]],
    ['two notes, one repeated', [BLANK, CLOSE, BLANK], '2 reading notes', [BLANK, CLOSE]],
    ['no notes', [], '0 reading notes', []],
  ])('%s', (_, warnings, heading, notes) => {
    expect(readingNotes(warnings)).toEqual({ heading, notes });
  });

  it('counts and keeps distinct notes exactly as they came', () => {
    for (let n = 1; n <= 6; n += 1) {
      const warnings = Array.from({ length: n }, (_, i) => `Page ${i + 1}: note ${i}.`);
      expect(readingNotes(warnings)).toEqual({ heading: `${n} reading note${n === 1 ? '' : 's'}`, notes: warnings });
    }
  });
});
