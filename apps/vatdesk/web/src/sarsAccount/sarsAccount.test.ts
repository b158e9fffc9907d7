// The SARS Account page's logic on statements read from generated PDFs: typed amounts
// and display texts, which statements stay open to review, the filters, and what an
// import does to the evidence as it stands when the read ends.
import { beforeAll, describe, expect, it } from 'vitest';
import { acceptVatsaStatement, createVatsaStatement, recordClassificationReview, rejectVatsaStatement, supersedeVatsaStatement } from '../statement/evidence.ts';
import { buildVatsaModel } from '../statement/model.ts';
import { readVatsaStatement } from '../statement/reader.ts';
import { withFirstPageRows } from '../statement/testing/models.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { balancedStatement, complexStatement, statementPdf, type DeclaredStatement } from '../statement/testing/statementPdf.ts';
import type { SarsAccountEvidence, VatsaSourceDocument, VatsaStatement } from '../statement/types.ts';
import { createDefaultYearEndControl } from '../statement/yearEnd.ts';
import { acceptInEvidence, changeYearEndControl, rejectInEvidence, storeYearEndControl, supersedeInEvidence } from './evidenceChanges.ts';
import {
  ALL_TRANSACTIONS,
  filterTransactions,
  formatCentsPlain,
  formatRandCents,
  isLocked,
  isSupersessionClosed,
  parseSignedCents,
  periodOptions,
  titleCaseCode,
} from './sarsTexts.ts';
import { IMPORT_TEXTS, newVatsaStatementId, planStatementImport, type ImportFacts } from './statementImport.ts';

async function documentOf(statement: DeclaredStatement, name: string): Promise<VatsaSourceDocument> {
  const read = await readVatsaStatement(await statementPdf(statement), name, loadNodePdfjs);
  if (read.outcome !== 'extracted') throw new Error(read.message);
  return read.document;
}

const AT = '2025-03-10T08:00:00.000Z';
const by = { actionBy: 'Thandi Mokoena', reason: 'Agreed to the VAT201', actionAt: AT };
const empty = (): SarsAccountEvidence => ({ schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] });
const facts = (overrides: Partial<ImportFacts> = {}): ImportFacts => ({
  preparer: 'Thandi Mokoena',
  reason: '',
  now: new Date(AT),
  clientVatNumber: '4123456789',
  ...overrides,
});

let balanced: VatsaSourceDocument;
let complex: VatsaSourceDocument;
let otherVat: VatsaSourceDocument;
let broken: VatsaSourceDocument;
beforeAll(async () => {
  balanced = await documentOf(balancedStatement(), 'VATSA March.pdf');
  complex = await documentOf(complexStatement(), 'VATSA corrected.pdf');
  otherVat = await documentOf({ ...balancedStatement(), vatNumber: { digits: '4999999999', rule: 'label' } }, 'Other vendor.pdf');
  broken = await documentOf(
    withFirstPageRows(balancedStatement(), (rows) => {
      rows[1] = { ...rows[1]!, amounts: ['(1 500.00)', '(1 500.00)', '0.00', '0.00', '1.00'] };
      return rows;
    }),
    'Broken chain.pdf',
  );
});

describe('typed amounts and display texts', () => {
  it.each([
    ['-50', -5000],
    ['-50.5', -5050],
    ['1,234.56', 123456],
    [' 1 234.5 ', 123450],
    ['0.07', 7],
    ['-0', 0],
    ['999 999 999 999,99', 99999999999999],
    ['-999999999999.99', -99999999999999],
    ['1 000 000 000 000', null],
    ['90071992547409.91', null],
    ['1.234', null],
    ['R50', 5000],
    ['-12 850,00', -1285000],
    ['(5 000)', -500000],
    ['', null],
    ['-', null],
    ['5.', 500],
    ['abc', null],
  ])('%j reads as %s cents', (text, cents) => {
    expect(parseSignedCents(text)).toBe(cents);
  });

  it('shows cents plainly for the books field, as rand, and codes in words', () => {
    expect([null, -5050, 123456, 5, -100].map(formatCentsPlain)).toEqual(['', '-50.50', '1234.56', '0.05', '-1.00']);
    expect([null, 123456, -81234].map((cents) => formatRandCents(cents).replace(/\u00a0/g, ' '))).toEqual(['—', 'R 1 234,56', 'R -812,34']);
    expect(['ready_for_user_review', 'review_required', 'vat', 'journal_correction'].map(titleCaseCode)).toEqual([
      'Ready For User Review',
      'Review Required',
      'Vat',
      'Journal Correction',
    ]);
  });
});

describe('what the page lets a reviewer do with each statement', () => {
  it('keeps a statement a later validation rejected open to review and rejection, and locks the rest as the review operations do', () => {
    const ready = createVatsaStatement(buildVatsaModel(balanced), { id: 'st-1', importedBy: 'Importer', importedAt: AT });
    const first = ready.model.transactions[0]!.id;
    const laterRejected = recordClassificationReview(ready, first, {
      confirmedType: 'return',
      confirmedStream: 'diesel',
      confirmedTaxPeriod: '202402',
      ...by,
    });
    const manualModel = buildVatsaModel(balanced);
    manualModel.transactions[1]!.classificationStatus = 'unresolved';
    const accepted = acceptVatsaStatement(ready, by);
    const cases: Array<[string, VatsaStatement | null, boolean, boolean]> = [
      // name, statement, locked, supersession closed
      ['none selected', null, true, true],
      ['ready for review', ready, false, false],
      ['full manual review', createVatsaStatement(manualModel, { id: 'st-1', importedBy: 'I', importedAt: AT }), false, false],
      ['rejected by a later validation', laterRejected, false, false],
      ['rejected at import', createVatsaStatement(buildVatsaModel(broken), { id: 'st-1', importedBy: 'I', importedAt: AT }), true, true],
      ['rejected by a reviewer', rejectVatsaStatement(ready, by), true, true],
      ['accepted', accepted, true, false],
      ['superseded', supersedeVatsaStatement(accepted, { ...by, supersededByStatementId: 'st-2' }), true, true],
    ];
    expect(laterRejected.reviewStatus).toBe('rejected');
    expect(cases.map(([name, statement]) => [name, isLocked(statement), isSupersessionClosed(statement)])).toEqual(
      cases.map(([name, , locked, closed]) => [name, locked, closed]),
    );
  });

  it('filters by period, stream and type, and the unresolved-only box hides confirmed rows', () => {
    const statement = createVatsaStatement(buildVatsaModel(balanced), { id: 'st-1', importedBy: 'Importer', importedAt: AT });
    const model = statement.model;
    const descriptions = (filters: Partial<typeof ALL_TRANSACTIONS>) =>
      filterTransactions(model, { ...ALL_TRANSACTIONS, ...filters }).map((t) => t.rawRow.rawDescription);
    expect(periodOptions(model)).toEqual(['202402', '202403']);
    expect(descriptions({})).toHaveLength(model.transactions.length);
    expect(descriptions({ stream: 'diesel' })).toEqual(['REFUND DIESEL 202403', 'INTEREST ON REFUND']);
    expect(descriptions({ type: 'penalty' })).toEqual(['PENALTY LATE PAYMENT']);
    expect(descriptions({ period: '202402', type: 'refund' })).toEqual([]);

    const before = descriptions({ unresolvedOnly: true });
    const target = model.transactions.find((t) => before.includes(t.rawRow.rawDescription))!;
    const confirmed = recordClassificationReview(statement, target.id, {
      confirmedType: target.confirmedType ?? target.proposedType,
      confirmedStream: target.proposedStream ?? 'vat',
      confirmedTaxPeriod: target.proposedTaxPeriod ?? '202402',
      ...by,
    });
    const after = filterTransactions(confirmed.model, { ...ALL_TRANSACTIONS, unresolvedOnly: true }).map((t) => t.id);
    expect(after).not.toContain(target.id);
    expect(after).toHaveLength(before.length - 1);
  });
});

describe('importing a statement', () => {
  it('imports a first statement as active, then refuses the same file as a duplicate and selects the stored one', () => {
    const first = planStatementImport(empty(), balanced, facts());
    const id = newVatsaStatementId(balanced.sourceSha256, new Date(AT));
    expect(id).toBe(`vatsa-${balanced.sourceSha256.slice(0, 16)}-${Date.parse(AT).toString(36)}`);
    expect([first.message, first.selectId, first.clearReview, first.evidence?.activeStatementId]).toEqual([IMPORT_TEXTS.imported, id, true, id]);
    expect(first.evidence!.statements[0]).toMatchObject({ id, importedBy: 'Thandi Mokoena', importedAt: AT, reviewStatus: 'ready_for_user_review' });

    const again = planStatementImport(first.evidence!, { ...balanced, sourceFileName: 'renamed.pdf' }, facts({ now: new Date(Date.parse(AT) + 5000), reason: 'x' }));
    expect(again).toEqual({ evidence: null, message: IMPORT_TEXTS.duplicate, selectId: id, clearReview: false });
  });

  it('asks for a reason before replacing the active statement, then supersedes it with that reason', () => {
    const first = planStatementImport(empty(), balanced, facts()).evidence!;
    const later = new Date(Date.parse(AT) + 60_000);
    expect(planStatementImport(first, complex, facts({ now: later, reason: '   ' }))).toEqual({
      evidence: null,
      message: IMPORT_TEXTS.needsReason,
      selectId: null,
      clearReview: false,
    });
    const plan = planStatementImport(first, complex, facts({ now: later, reason: ' Corrected statement issued ' }));
    const [old, replacement] = plan.evidence!.statements;
    expect(plan.message).toBe(IMPORT_TEXTS.replaced);
    expect(plan.evidence!.activeStatementId).toBe(replacement!.id);
    expect(old).toMatchObject({
      reviewStatus: 'superseded',
      active: false,
      supersededByStatementId: replacement!.id,
      supersededBy: 'Thandi Mokoena',
      supersessionReason: 'Corrected statement issued',
      supersededAt: later.toISOString(),
    });
    // The evidence the plan was made from is untouched.
    expect(first.statements[0]!.reviewStatus).toBe('ready_for_user_review');
  });

  it('keeps a statement of another VAT number as rejected evidence and leaves the active one; a client without a number takes any', () => {
    const first = planStatementImport(empty(), balanced, facts()).evidence!;
    const plan = planStatementImport(first, otherVat, facts({ reason: 'should not matter' }));
    expect(plan.message).toBe(IMPORT_TEXTS.vatMismatch);
    expect(plan.evidence!.activeStatementId).toBe(first.activeStatementId);
    expect(plan.evidence!.statements[1]).toMatchObject({ reviewStatus: 'rejected', active: false, rejectionReason: IMPORT_TEXTS.vatMismatchReason });
    expect(plan.evidence!.statements[0]).toEqual(first.statements[0]);

    const noNumber = planStatementImport(empty(), otherVat, facts({ clientVatNumber: '' }));
    expect([noNumber.message, noNumber.evidence!.statements[0]!.active]).toEqual([IMPORT_TEXTS.imported, true]);
  });

  it('keeps a statement that fails validation as rejected, inactive evidence without a reason and without touching the active one', () => {
    const first = planStatementImport(empty(), balanced, facts()).evidence!;
    const plan = planStatementImport(first, broken, facts());
    expect(plan.message).toBe(IMPORT_TEXTS.failedValidation);
    expect(plan.evidence!.activeStatementId).toBe(first.activeStatementId);
    expect(plan.evidence!.statements.map((s) => [s.reviewStatus, s.active])).toEqual([
      ['ready_for_user_review', true],
      ['rejected', false],
    ]);
  });

  it('applies a read that ends after a review to the evidence as it stands then', () => {
    const before = planStatementImport(empty(), balanced, facts()).evidence!;
    const activeId = before.activeStatementId!;
    // While the corrected PDF was being read the preparer accepted the active statement
    // and stored a year-end control.
    const control = changeYearEndControl(createDefaultYearEndControl({ financialYear: 2024, financialYearEndMonth: 4 }, activeId), { preparedBy: 'Thandi' });
    const during = storeYearEndControl(acceptInEvidence(before, activeId, by), control);
    const plan = planStatementImport(during, complex, facts({ reason: 'Corrected statement issued' }));
    const old = plan.evidence!.statements[0]!;
    expect(old.reviewEvents.map((event) => event.action)).toEqual(['statement_accepted', 'statement_superseded']);
    expect(old.acceptedBy).toBe('Thandi Mokoena');
    expect(plan.evidence!.yearEndControls).toEqual([control]);

    // Had the active statement been rejected meanwhile, nothing is superseded and no reason is needed.
    const rejected = rejectInEvidence(before, activeId, by);
    expect(rejected.activeStatementId).toBeNull();
    const afterRejection = planStatementImport(rejected, complex, facts());
    expect(afterRejection.message).toBe(IMPORT_TEXTS.imported);
    expect(afterRejection.evidence!.statements[0]).toEqual(rejected.statements[0]);
  });
});

describe('review changes to the evidence', () => {
  it('makes a replacement active only when it is active and not superseded, and stores one year-end control per statement', () => {
    const one = planStatementImport(empty(), balanced, facts()).evidence!;
    const firstId = one.activeStatementId!;
    const withRejected = planStatementImport(one, broken, facts({ now: new Date(Date.parse(AT) + 1000) })).evidence!;
    const rejectedId = withRejected.statements[1]!.id;
    // A replacement rejected at import is no active statement: none is active afterwards.
    expect(supersedeInEvidence(withRejected, firstId, { ...by, supersededByStatementId: rejectedId }).activeStatementId).toBeNull();
    // An unknown replacement id clears the active statement as well.
    expect(supersedeInEvidence(withRejected, firstId, { ...by, supersededByStatementId: 'typed-id' }).activeStatementId).toBeNull();
    expect(() => supersedeInEvidence(withRejected, rejectedId, { ...by, supersededByStatementId: firstId })).toThrow('Only the active statement can be changed.');

    const control = createDefaultYearEndControl({ financialYear: 2024, financialYearEndMonth: 4 }, firstId);
    const stored = storeYearEndControl(one, { ...control, preparedAt: AT });
    const changed = storeYearEndControl(stored, changeYearEndControl(stored.yearEndControls[0]!, { preparedBy: 'Thandi' }));
    expect(changed.yearEndControls).toEqual([{ ...control, preparedBy: 'Thandi', preparedAt: null }]);
  });
});
