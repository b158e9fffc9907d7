import { describe, expect, it } from 'vitest';
import { withComputation } from '../engine/monthly.ts';
import { listImportReviewItems } from '../engine/importReview.ts';
import { period, type PeriodDraft } from '../testing/fixtures.ts';
import { recordManualOverride } from '../vat201/overrides.ts';
import { buildMonthlyChecklist } from './checklist.ts';
import {
  acceptedItemReferences,
  engineWarningCards,
  importReviewCard,
  reviewWarningAction,
  reviewWarningArea,
  reviewWarningTitle,
  reviewWarningValues,
} from './warningCards.ts';

const VAT = '4123456789';
const computed = (draft: PeriodDraft) => withComputation(period(draft), VAT);
const checklist = (draft: PeriodDraft) => buildMonthlyChecklist(computed(draft), 'en-ZA');
const agree = { vat201: { totalOutputTaxBox13: 100, totalInputTaxBox19: 40, vatPayableRefundableBox20: 60 }, books: { booksOutputVat: 100, booksInputVat: 40 } };

describe('buildMonthlyChecklist', () => {
  it.each<[string, PeriodDraft, { kind: string; heading: string; steps: string[] }]>([
    ['a reconciled period', agree, { kind: 'complete', heading: 'Monthly reconciliation complete', steps: [] }],
    [
      'a reconciled period with an accepted item',
      { ...agree, vat201: { ...agree.vat201, vatPayableRefundableBox20: 70 }, items: [{ area: 'other', amount: 10, resolved: true }] },
      { kind: 'complete', heading: 'Monthly reconciliation complete with accepted items', steps: [] },
    ],
    [
      // Box 20 210.00 against books 100 − 40 = 60.00: 150.00 on the net, both components agree.
      'an unexplained net balance of R 150,00',
      { ...agree, vat201: { ...agree.vat201, vatPayableRefundableBox20: 210 } },
      { kind: 'review', heading: 'A VAT difference remains unexplained', steps: ['Correct or explain the remaining net VAT balance of R 150,00.'] },
    ],
    [
      // Box 13 100.00 against books 90.00: the output step replaces the net step.
      'an output component difference',
      { ...agree, books: { booksOutputVat: 90, booksInputVat: 40 } },
      { kind: 'review', heading: 'VAT components do not yet reconcile', steps: ['Correct or explain the remaining output VAT component difference of R 10,00.'] },
    ],
    [
      'one open numeric box item',
      { ...agree, warnings: ['Could not parse box 14 from VAT201.'] },
      {
        kind: 'review',
        heading: 'Monthly reconciliation needs review',
        steps: ['Resolve 1 numeric VAT201 box review item by checking the source and recording supported correction evidence.'],
      },
    ],
    [
      'two open numeric box items and one source warning',
      { ...agree, warnings: ['Could not parse box 14 from VAT201.', 'Could not parse box 15 from VAT201.', 'Tax period could not be read from the VAT201 text.'] },
      {
        kind: 'review',
        heading: 'Monthly reconciliation needs review',
        steps: [
          'Resolve 2 numeric VAT201 box review items by checking the source and recording supported correction evidence.',
          'Review 1 source warning that cannot be cleared by a numeric box override; verify or replace the active VAT201 source.',
        ],
      },
    ],
    [
      'a migrated period with only the books net: reconciled, yet a step remains',
      { vat201: agree.vat201, books: { booksNetVat: 60 } },
      { kind: 'review', heading: 'Monthly reconciliation needs review', steps: ['Complete both books VAT control fields or correct the classified books adjustments.'] },
    ],
    [
      'nothing entered',
      {},
      {
        kind: 'incomplete',
        heading: 'Monthly reconciliation is incomplete',
        steps: ['Import the VAT201 for this period.', 'Enter output VAT and input VAT per books, including an explicit zero where the books support zero.'],
      },
    ],
    [
      'blank Box 20 and 13, a bad adjustment, a foreign VAT number and two open items',
      {
        vat201: { totalInputTaxBox19: 40, vatNumber: '4999999999' },
        books: { booksOutputVat: 100, booksInputVat: 40, adjustments: [{ component: 'output', classification: 'other_adjustment', amount: 5, reason: ' ' }] },
        items: [{ amount: 0 }, { amount: 5, description: '' }],
      },
      {
        kind: 'review',
        heading: 'Monthly reconciliation needs review',
        steps: [
          'Review the source VAT201 and record the value shown in Box 20; leave it blank if the source cannot support a value.',
          'Complete both books VAT control fields or correct the classified books adjustments.',
          'Correct the books entry: Every books VAT adjustment or reversal requires a reason.',
          'Review the source VAT201 so both Box 13 output VAT and Box 19 input VAT are supported.',
          'Review the VAT number on the active VAT201 against the client VAT number.',
          'Complete the description, non-zero signed amount and action owner for 2 reconciling items.',
          'Review and either accept, correct or remove 2 unresolved reconciling items.',
        ],
      },
    ],
  ])('%s', (_why, draft, expected) => {
    const c = checklist(draft);
    expect([c.kind, c.heading, c.remainingSteps]).toEqual([expected.kind, expected.heading, expected.steps]);
    expect(c.complete).toBe(expected.kind === 'complete');
  });
});

const p = (text: string) => `202506: ${text}`;
const W = {
  vatNumber: p('VAT number on VAT201 (4999999999) does not match client VAT number.'),
  missing: p('VAT201 output or input component is missing; a clean component reconciliation is not possible.'),
  books: p('books output and input VAT must both be provided explicitly, including explicit zero where applicable.'),
  output: p('output VAT component difference is 10.00 after output reconciling items.'),
  input: p('input VAT component difference is -5.00 after input reconciling items.'),
  unexplained: p('unexplained difference of 0.01 remains after recon items.'),
  items: p('1 reconciling item(s) require acceptance.'),
  box20: p('VAT201 Box 20 is missing; reconciliation remains incomplete.'),
  adjustment: p('Every books VAT adjustment or reversal requires a reason.'),
};

describe('review warning keyword tables', () => {
  it.each([
    [W.vatNumber, 'VAT number needs review'],
    [W.missing, 'VAT201 component source value is missing'],
    [W.books, 'Books VAT control needs review'],
    [W.output, 'Output VAT component difference'],
    [W.input, 'Input VAT component difference'],
    [W.unexplained, 'Net VAT difference remains unexplained'],
    [W.items, 'Reconciling item needs acceptance'],
    [W.box20, 'VAT201 net VAT needs review'],
    [W.adjustment, 'Monthly reconciliation review'],
  ])('title of %j', (warning, title) => expect(reviewWarningTitle(warning)).toBe(title));

  const box13Blank = computed({ vat201: { totalInputTaxBox19: 40 }, books: agree.books });
  const bothBlank = computed({ vat201: { vatPayableRefundableBox20: 5 }, books: agree.books });
  it.each([
    [W.vatNumber, box13Blank, 'VAT201 registration details'],
    [W.missing, box13Blank, 'Output VAT / Box 13'],
    [W.missing, bothBlank, 'Output VAT / Box 13 and Input VAT / Box 19'],
    [W.output, box13Blank, 'Output VAT / Box 13'],
    [W.input, box13Blank, 'Input VAT / Box 19'],
    [W.box20, box13Blank, 'Net VAT / Box 20'],
    [W.unexplained, box13Blank, 'Net VAT / Box 20'],
    [W.items, box13Blank, 'Reconciling items'],
    [W.adjustment, box13Blank, 'Monthly working paper'],
  ])('area of %j', (warning, c, area) => expect(reviewWarningArea(warning, c)).toBe(area));

  it.each([
    [W.vatNumber, 'Compare the source return to the client VAT number. Replace the source if the return belongs to another vendor.'],
    [W.adjustment, 'Correct or complete the books values and classified adjustments in Section B.'],
    [W.missing, 'Check the source VAT201 and record only the supported missing Box 13 or Box 19 value, or replace the source. A reconciling item cannot supply a missing declaration value.'],
    [W.unexplained, 'Correct the source or books value, or record and accept a supported reconciling item in Section E.'],
    [W.items, 'Correct the source or books value, or record and accept a supported reconciling item in Section E.'],
    [W.box20, 'Check the source VAT201 and record only the value supported by the return.'],
    ['Something else entirely.', 'Review the evidence and correct the relevant part of this working paper.'],
  ])('action of %j', (warning, action) => expect(reviewWarningAction(warning)).toBe(action));

  // Box 13 blank, Box 19 40.00, Box 20 60.00; books 90.00 and 40.00 (net 50.00); unexplained 10.00.
  const c = computed({ vat201: { totalInputTaxBox19: 40, vatPayableRefundableBox20: 60, vatNumber: '' }, books: { booksOutputVat: 90, booksInputVat: 40 } });
  it.each([
    [W.vatNumber, { vatNumber: '' }, { source: 'Blank on active VAT201', current: 'No client VAT number recorded' }],
    [W.missing, { vatNumber: VAT }, { source: 'Box 13 — · Box 19 R 40,00', current: 'Books output R 90,00 · Books input R 40,00' }],
    [W.output, { vatNumber: VAT }, { source: 'VAT201 Box 13: —', current: 'Books output VAT: R 90,00' }],
    [W.input, { vatNumber: VAT }, { source: 'VAT201 Box 19: R 40,00', current: 'Books input VAT: R 40,00' }],
    [W.unexplained, { vatNumber: VAT }, { source: 'VAT201 Box 20: R 60,00', current: 'Current unexplained balance: R 10,00' }],
  ])('values of %j', (warning, client, values) => expect(reviewWarningValues(warning, c, client, 'en-ZA')).toEqual(values));

  it('the VAT number row shows both numbers when present', () => {
    const withNumber = computed({ vat201: { vatNumber: '4999999999' } });
    expect(reviewWarningValues(W.vatNumber, withNumber, { vatNumber: VAT })).toEqual({ source: '4999999999', current: VAT });
  });

  it('accepted item references follow the warning\'s area', () => {
    const items = computed({
      items: [
        { area: 'output', amount: 1, resolved: true, sourceReference: ' INV-1 ' },
        { area: 'input', amount: 1, resolved: true, sourceReference: 'CN-2' },
        { area: 'output', amount: 1, resolved: false, sourceReference: 'DRAFT' },
        { area: 'other', amount: 1, resolved: true, sourceReference: '' },
      ],
    }).reconItems;
    expect(acceptedItemReferences(W.output, items)).toBe('INV-1');
    expect(acceptedItemReferences(W.input, items)).toBe('CN-2');
    expect(acceptedItemReferences(W.unexplained, items)).toBe('INV-1; CN-2');
    expect(acceptedItemReferences(W.items, items)).toBe('');
  });
});

describe('review cards', () => {
  it('an open Box 14 item and its resolution by a source-linked override', () => {
    const base = period({ ...agree, warnings: ['Could not parse box 14 from VAT201.'] });
    const open = withComputation(base, VAT);
    const openCard = importReviewCard(listImportReviewItems(open)[0]!, open);
    expect(openCard).toMatchObject({ title: 'Box 14 — Capital goods/services input VAT', badge: 'Review required', technicalEvidence: 'Could not parse box 14 from VAT201.' });
    expect(openCard.note).toMatch(/^Box 19 total input tax/);
    expect(openCard.fields.slice(1, 3)).toEqual([
      { label: 'Original source value', value: 'Blank' },
      { label: 'Current effective value', value: 'Blank' },
    ]);

    const fixed = withComputation({ ...recordManualOverride(base, 'capitalGoodsInputBox14', 25, 'Per PDF page 2', 'A. Preparer'), }, VAT);
    const fixedCard = importReviewCard(listImportReviewItems(fixed)[0]!, fixed);
    expect(fixedCard.badge).toBe('Resolved');
    expect(fixedCard.fields.find((f) => f.label === 'Current effective value')?.value).toBe('R 25,00');
    expect(fixedCard.fields.find((f) => f.label === 'Resolution evidence')?.value).toMatch(/^Per PDF page 2 · A\. Preparer · \d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/);
    expect(fixedCard.note).toBeNull();
  });

  it('engine warnings become cards without their period prefix; stored import warnings do not', () => {
    const c = computed({ ...agree, vat201: { ...agree.vat201, vatPayableRefundableBox20: 210 }, warnings: ['Tax period could not be read from the VAT201 text.'] });
    const cards = engineWarningCards(c, { vatNumber: VAT }, 'en-ZA');
    expect(cards.map((card) => [card.title, card.text])).toEqual([
      ['Net VAT difference remains unexplained', 'unexplained difference of 150.00 remains after recon items.'],
    ]);
    expect(cards[0]!.fields.at(-2)?.value).toBe(
      'No relevant accepted-item reference applies to this active review requirement. Supporting references do not resolve this review requirement while the warning remains active.',
    );
  });
});
