// Which statement is active after a supersession: the replacement only when it is
// itself active and not superseded.
import { beforeAll, describe, expect, it } from 'vitest';
import { createVatsaStatement, rejectVatsaStatement } from './evidence.ts';
import { modelOf } from './testing/models.ts';
import { balancedStatement } from './testing/statementPdf.ts';
import type { SarsAccountEvidence, VatsaStatement } from './types.ts';
import { supersedeInEvidence } from './supersession.ts';

const AT = '2024-07-01T09:00:00.000Z';
const action = (replacement: string) => ({ actionBy: 'Thandi Mokoena', reason: 'Corrected statement issued', actionAt: AT, supersededByStatementId: replacement });

let first: VatsaStatement;
let second: VatsaStatement;
beforeAll(async () => {
  const model = await modelOf(balancedStatement());
  first = createVatsaStatement(model, { id: 'st-1', importedBy: 'Importer', importedAt: AT });
  second = createVatsaStatement(model, { id: 'st-2', importedBy: 'Importer', importedAt: AT });
});

const evidenceOf = (statements: VatsaStatement[]): SarsAccountEvidence => ({ schemaVersion: 1, activeStatementId: 'st-1', statements, yearEndControls: [] });

describe('supersedeInEvidence', () => {
  it.each([
    ['an active replacement becomes the active statement', () => second, 'st-2', 'st-2'],
    ['a rejected replacement leaves no active statement', () => rejectVatsaStatement(second, { actionBy: 'R', reason: 'Wrong client', actionAt: AT }), 'st-2', null],
    ['a replacement that is already superseded leaves none', () => ({ ...second, reviewStatus: 'superseded' as const }), 'st-2', null],
    ['an unknown replacement leaves none', () => second, 'st-9', null],
  ])('%s', (_case, replacement, id, expected) => {
    const before = evidenceOf([first, replacement()]);
    const copy = structuredClone(before);
    const after = supersedeInEvidence(before, 'st-1', action(id));
    expect(after.activeStatementId).toBe(expected);
    expect(after.statements[0]!.reviewStatus).toBe('superseded');
    expect(before).toEqual(copy);
  });
});
