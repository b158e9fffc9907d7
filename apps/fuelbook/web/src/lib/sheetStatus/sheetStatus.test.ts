import { describe, expect, it } from 'vitest';
import type { SheetStatus } from '../model/document.ts';
import {
  canMoveSheet, canReachStatus, isImportableSheetStatus, isReadOnlySheetStatus, moveSheet, sheetStatuses, sheetTransitions,
  statusForImport, statusForPosting,
} from './sheetStatus.ts';

describe('direct moves', () => {
  it.each<[SheetStatus, SheetStatus, boolean, string]>([
    ['Generated', 'Printed', true, 'a successful print'],
    ['Printed', 'InField', true, 'handed out'],
    ['Printed', 'Returned', false, 'paper must go out first'],
    ['InField', 'Returned', true, 'back in the office'],
    ['Returned', 'Posted', false, 'posting is not a direct move'],
    ['Scanned', 'Returned', true, 'scan thrown away'],
    ['Imported', 'Posted', true, 'rows posted'],
    ['Posted', 'Reviewed', true, 'week close'],
    ['Posted', 'Replaced', false, 'posted paper is never replaced'],
    ['Locked', 'Reviewed', false, 'locked is final'],
    ['Missing', 'Generated', true, 'found again'],
    ['Replaced', 'Generated', false, 'replaced is final'],
    ['Generated', 'Generated', false, 'no move to itself'],
  ])('%s → %s is %s (%s)', (from, to, allowed) => {
    expect(canMoveSheet(from, to)).toBe(allowed);
    expect(moveSheet(from, to)).toEqual(allowed ? { ok: true, status: to } : { ok: false, message: `Cannot move sheet from ${from} to ${to}.` });
  });

  it('refuses moves from a status no table knows', () => {
    expect(canMoveSheet('Archived', 'Printed')).toBe(false);
    expect(canMoveSheet('toString', 'Printed')).toBe(false);
    expect(moveSheet('Archived', 'Printed')).toEqual({ ok: false, message: 'Cannot move sheet from Archived to Printed.' });
  });
});

describe('reachability', () => {
  it.each<[SheetStatus | string, SheetStatus | string, boolean]>([
    ['Printed', 'Returned', true],
    ['Generated', 'Locked', true],
    ['Missing', 'Posted', true],
    ['Posted', 'Posted', true],
    ['Replaced', 'Replaced', true],
    ['Posted', 'Returned', false],
    ['Reviewed', 'Posted', false],
    ['Locked', 'Reviewed', false],
    ['Replaced', 'Generated', false],
    ['InField', 'Printed', true], // through Missing and Generated again
    ['Imported', 'Generated', false],
    ['Archived', 'Posted', false],
  ])('%s reaches %s: %s', (from, to, reachable) => {
    expect(canReachStatus(from, to)).toBe(reachable);
  });

  it('agrees with the direct moves: every direct move is reachable, and reachability is transitive', () => {
    for (const from of sheetStatuses) {
      for (const to of sheetTransitions[from]) expect(canReachStatus(from, to)).toBe(true);
      for (const mid of sheetStatuses) {
        if (!canReachStatus(from, mid)) continue;
        for (const to of sheetStatuses) if (canReachStatus(mid, to)) expect(canReachStatus(from, to)).toBe(true);
      }
    }
  });
});

describe('the status an import run or a posting gives', () => {
  it.each<[string, SheetStatus | null, SheetStatus | null]>([
    ['Generated', 'OcrReview', 'Posted'],
    ['Printed', 'OcrReview', 'Posted'],
    ['InField', 'OcrReview', 'Posted'],
    ['Returned', 'OcrReview', 'Posted'],
    ['Scanned', 'OcrReview', 'Posted'],
    ['OcrReview', 'OcrReview', 'Posted'],
    ['Imported', 'Imported', 'Posted'],
    ['Posted', null, 'Posted'],
    ['Reviewed', null, null],
    ['Locked', null, null],
    ['Missing', null, null],
    ['Replaced', null, null],
    ['Archived', null, null],
  ])('%s: import → %s, posting → %s', (current, imported, posted) => {
    expect(statusForImport(current)).toEqual(
      imported ? { ok: true, status: imported } : { ok: false, message: `Cannot move sheet from ${current} to OcrReview.` },
    );
    expect(statusForPosting(current)).toEqual(
      posted ? { ok: true, status: posted } : { ok: false, message: `Cannot move sheet from ${current} to Posted.` },
    );
  });
});

describe('status groups', () => {
  it.each<[SheetStatus, boolean, boolean]>([
    ['Generated', false, true],
    ['OcrReview', false, true],
    ['Imported', false, true],
    ['Posted', true, false],
    ['Reviewed', true, false],
    ['Locked', true, false],
    ['Missing', false, false],
    ['Replaced', false, false],
  ])('%s: read-only %s, importable %s', (status, readOnly, importable) => {
    expect(isReadOnlySheetStatus(status)).toBe(readOnly);
    expect(isImportableSheetStatus(status)).toBe(importable);
  });
});
