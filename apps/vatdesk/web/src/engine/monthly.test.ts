import { describe, expect, it } from 'vitest';
import { migrateVatWorkbookStore } from '../store/migrate.ts';
import type { VatPeriod } from '../store/records.ts';
import { period, values } from '../testing/fixtures.ts';
import { computePeriodReconciliation, summariseVatYear } from './monthly.ts';
import { normaliseVatNumber, vatNumbersMatch } from './vatNumbers.ts';
import { roundToCents } from '@tolvar/web/money.ts';

const CLIENT_VAT = '4123456789';
const clean = { totalOutputTaxBox13: 1000, totalInputTaxBox19: 450, vatPayableRefundableBox20: 550 };
const booksAgree = { booksOutputVat: 900, booksInputVat: 500 };

describe('computePeriodReconciliation', () => {
  // Box 13 1,000.00 − books 900.00 = output difference 100.00; less the output item 100.00 = 0.00.
  // Box 19 450.00 − books 500.00 = input difference −50.00; plus the input item +50.00 = 0.00.
  // Box 20 550.00 − books net (900 − 500 = 400.00) = 150.00; items total 150.00; unexplained 0.00.
  it('explains component and net differences with signed items', () => {
    const c = computePeriodReconciliation(
      period({ vat201: clean, books: booksAgree, items: [{ area: 'output', amount: 100, resolved: true }, { area: 'input', amount: 50, resolved: true }] }),
      CLIENT_VAT,
    );
    expect(c).toMatchObject({
      vat201OutputVat: 1000, booksOutputVat: 900, outputDifference: 100, outputUnexplained: 0,
      vat201InputVat: 450, booksInputVat: 500, inputDifference: -50, inputUnexplained: 0,
      vat201Net: 550, booksNet: 400, difference: 150, reconItemsTotal: 150, unexplained: 0,
      reconItemsCount: 2, derivedStatus: 'Reconciled with accepted items', reviewWarnings: [],
      vat201ImportOutcome: 'Imported successfully', hasBooksEntered: true, vatNumberMismatch: false,
    });
  });

  // The input item entered as −50.00: −50 + (−50) = −100.00 input unexplained; items 100 − 50 = 50.00;
  // net 150.00 − 50.00 = 100.00 unexplained.
  it('an input item of the wrong sign leaves both the input component and the net unexplained', () => {
    const c = computePeriodReconciliation(
      period({ vat201: clean, books: booksAgree, items: [{ area: 'output', amount: 100, resolved: true }, { area: 'input', amount: -50, resolved: true }] }),
      CLIENT_VAT,
    );
    expect([c.inputUnexplained, c.reconItemsTotal, c.unexplained, c.derivedStatus]).toEqual([-100, 50, 100, 'Component mismatch']);
    expect(c.reviewWarnings).toEqual([
      '202506: unexplained difference of 100.00 remains after recon items.',
      '202506: input VAT component difference is -100.00 after input reconciling items.',
    ]);
  });

  const cases: Array<{ why: string; p: VatPeriod; expect: Record<string, unknown>; warnings: string[] }> = [
    {
      why: 'nothing entered: only the item total is a figure',
      p: period(),
      expect: {
        vat201ImportOutcome: 'Not imported', vat201Net: null, booksNet: null, difference: null, unexplained: null,
        outputUnexplained: null, reconItemsTotal: 0, derivedStatus: 'Incomplete', hasBooksEntered: false,
      },
      warnings: [],
    },
    {
      why: 'books 100.004 round to 100.00 before the difference',
      p: period({ vat201: { totalOutputTaxBox13: 100, totalInputTaxBox19: 0, vatPayableRefundableBox20: 100 }, books: { booksOutputVat: 100.004, booksInputVat: 0 } }),
      expect: { booksOutputVat: 100, booksNet: 100, difference: 0, unexplained: 0, derivedStatus: 'Reconciled' },
      warnings: [],
    },
    {
      why: 'negative books output blanks both components and the net',
      p: period({ vat201: clean, books: { booksOutputVat: -1, booksInputVat: 500 } }),
      expect: { booksOutputVat: null, booksInputVat: null, booksNet: null, difference: null, derivedStatus: 'Review required' },
      warnings: [
        '202506: books output and input VAT must both be provided explicitly, including explicit zero where applicable.',
        '202506: Output VAT per books cannot be negative. Record a reversal or adjustment separately with a classification and reason.',
      ],
    },
    {
      // Box 20 60.01 − books (100 − 40 = 60.00) = 0.01 with both components at 0.00.
      why: 'one cent unexplained on the net only',
      p: period({ vat201: { totalOutputTaxBox13: 100, totalInputTaxBox19: 40, vatPayableRefundableBox20: 60.01 }, books: { booksOutputVat: 100, booksInputVat: 40 } }),
      expect: { unexplained: 0.01, outputUnexplained: 0, inputUnexplained: 0, derivedStatus: 'Unexplained difference' },
      warnings: ['202506: unexplained difference of 0.01 remains after recon items.'],
    },
    {
      why: 'an unresolved item of zero effect needs review',
      p: period({ vat201: clean, books: { booksOutputVat: 1000, booksInputVat: 450 }, items: [{ area: 'other', amount: 0 }] }),
      expect: { unexplained: 0, derivedStatus: 'Review required' },
      warnings: ['202506: Every reconciling item needs a non-zero signed amount.', '202506: 1 reconciling item(s) require acceptance.'],
    },
    {
      why: 'books with only output VAT: no net, incomplete without review',
      p: period({ vat201: clean, books: { booksOutputVat: 1000 } }),
      expect: { booksNet: null, derivedStatus: 'Incomplete' },
      warnings: ['202506: books output and input VAT must both be provided explicitly, including explicit zero where applicable.'],
    },
    {
      // Warning 5 alone does not call for review: the migrated net agrees, so the status is "Reconciled".
      why: 'a migrated explicit net stands in for the components',
      p: period({ vat201: clean, books: { booksNetVat: 550 } }),
      expect: { booksOutputVat: null, booksNet: 550, difference: 0, derivedStatus: 'Reconciled' },
      warnings: ['202506: books output and input VAT must both be provided explicitly, including explicit zero where applicable.'],
    },
    {
      why: 'a text in Box 20 and a NaN in Box 13 are blank, never thrown on',
      p: period({ vat201: { totalOutputTaxBox13: Number.NaN, totalInputTaxBox19: 450, vatPayableRefundableBox20: '550' as unknown as number }, books: booksAgree }),
      expect: { vat201Net: null, vat201OutputVat: null, outputDifference: null, derivedStatus: 'Review required' },
      warnings: [
        '202506: VAT201 Box 20 is missing; reconciliation remains incomplete.',
        '202506: VAT201 output or input component is missing; a clean component reconciliation is not possible.',
        // Box 19 450.00 − books 500.00 with no items.
        '202506: input VAT component difference is -50.00 after input reconciling items.',
      ],
    },
    {
      why: 'an open parse warning comes first, unprefixed',
      p: period({ vat201: clean, books: { booksOutputVat: 1000, booksInputVat: 450 }, warnings: ['Could not parse box 14 from VAT201.'] }),
      expect: { vat201ImportOutcome: 'Imported with review items', derivedStatus: 'Review required' },
      warnings: ['Could not parse box 14 from VAT201.'],
    },
    {
      // 100 output adjustment on base 800 = 900; −50 input reversal on 550 = 500; net 400.
      why: 'classified adjustments adjust their own component',
      p: period({
        vat201: clean,
        books: {
          booksOutputVat: 800, booksInputVat: 550,
          adjustments: [
            { component: 'output', classification: 'other_adjustment', amount: 100, reason: 'Late invoice' },
            { component: 'input', classification: 'input_reversal', amount: -50, reason: 'Credit note' },
          ],
        },
        items: [{ area: 'output', amount: 100, resolved: true }, { area: 'input', amount: 50, resolved: true }],
      }),
      expect: { booksOutputVat: 900, booksInputVat: 500, booksNet: 400, unexplained: 0, derivedStatus: 'Reconciled with accepted items' },
      warnings: [],
    },
    {
      why: 'an adjustment classed against its component blanks the books',
      p: period({ vat201: clean, books: { booksOutputVat: 900, booksInputVat: 500, adjustments: [{ component: 'input', classification: 'output_reversal', amount: 5, reason: 'x' }] } }),
      expect: { booksNet: null, derivedStatus: 'Review required' },
      warnings: [
        '202506: books output and input VAT must both be provided explicitly, including explicit zero where applicable.',
        '202506: The books adjustment classification must match its VAT component.',
      ],
    },
  ];

  it.each(cases)('$why', ({ p, expect: expected, warnings }) => {
    const c = computePeriodReconciliation(p, CLIENT_VAT);
    expect(c).toMatchObject(expected);
    expect(c.reviewWarnings).toEqual(warnings);
  });

  it.each([
    ['412-345 6789', false, []],
    ['4999999999', true, ['202506: VAT number on VAT201 (4999999999) does not match client VAT number.']],
    ['', false, []],
  ])('VAT201 number %j against the client', (number, mismatch, warnings) => {
    const c = computePeriodReconciliation(period({ vat201: { ...clean, vatNumber: number }, books: { booksOutputVat: 1000, booksInputVat: 450 } }), CLIENT_VAT);
    expect(c.vatNumberMismatch).toBe(mismatch);
    expect(c.reviewWarnings).toEqual(warnings);
    expect(c.derivedStatus).toBe(mismatch ? 'Review required' : 'Reconciled');
  });
});

describe('odd stored shapes', () => {
  // The road every stored period takes in the page: read with its client, then computed.
  // A missing list reads as none; a list that is no list at all is refused with where it stands.
  const opened = (stored: object) =>
    migrateVatWorkbookStore(JSON.parse(JSON.stringify({ version: 2, clients: [{ id: 'c', vatNumber: CLIENT_VAT, periods: [stored] }] }))).clients[0]!.periods[0]!;

  it('a period with missing records and non-list fields is blank, never a failure', () => {
    const odd = opened({ ...period({ vat201: clean }), books: null, reconItems: false, vat201ImportWarnings: [3, 'Could not parse box 14 from VAT201.'], vat201ManualOverrides: null });
    const c = computePeriodReconciliation(odd, CLIENT_VAT);
    expect(c).toMatchObject({ vat201Net: 550, booksNet: null, reconItemsCount: 0, hasBooksEntered: false, derivedStatus: 'Review required' });
    expect(c.reviewWarnings).toEqual(['Could not parse box 14 from VAT201.']);
    const blank = opened({ ...period({ vat201: clean }), vat201: 'values' });
    expect(computePeriodReconciliation(blank, CLIENT_VAT).vat201Net).toBeNull();
  });

  it('read from the stored document, the same odd period computes the same', () => {
    const odd = opened({ ...period({ vat201: clean }), books: null, reconItems: null, vat201ImportWarnings: [3, 'Could not parse box 14 from VAT201.'], vat201ManualOverrides: null });
    const c = computePeriodReconciliation(odd, CLIENT_VAT);
    expect(c).toMatchObject({ vat201Net: 550, booksNet: null, reconItemsCount: 0, hasBooksEntered: false, derivedStatus: 'Review required' });
    expect(c.reviewWarnings).toEqual(['Could not parse box 14 from VAT201.']);
    expect(computePeriodReconciliation(opened({ ...period({ vat201: clean }), vat201: null }), CLIENT_VAT).vat201Net).toBeNull();
    expect(() => opened({ ...period({ vat201: clean }), reconItems: 'x' })).toThrow('The reconciling items of stored period 1 of client 1 are not a list.');
  });
});

describe('VAT numbers', () => {
  it.each([
    ['4123456789', '4123 456-789', true],
    ['4123456789', '4123456788', false],
    ['', '4123456789', true],
    ['--', '4123456789', true],
  ])('%j and %j match: %s', (a, b, match) => expect(vatNumbersMatch(a, b)).toBe(match));
  it('normalises to the first ten digits', () => {
    expect(normaliseVatNumber(' 4123-456-789 01')).toBe('4123456789');
    expect(normaliseVatNumber(null)).toBe('');
  });
});

describe('roundToCents', () => {
  it.each([
    [100.004, 100],
    [0.125, 0.13],
    [-0.125, -0.12],
    [-0.001, 0],
  ])('%d → %d', (input, output) => expect(Object.is(roundToCents(input), output)).toBe(true));
});

describe('summariseVatYear', () => {
  // Nothing was reconciled, so nothing is complete: a year without periods is incomplete.
  it('of no periods is incomplete with every total blank', () => {
    expect(summariseVatYear([], CLIENT_VAT)).toEqual({
      totalVat201Net: null, totalBooksNet: null, netDifference: null, unexplainedDifference: null,
      reviewWarnings: [], periodsWithBooks: 0, incompletePeriods: 0, yearStatus: 'Incomplete',
    });
  });

  // 550.00 + 60.01 = 610.01 per VAT201; 550.00 + 60.00 = 610.00 per books; 0.01 unexplained.
  it('adds complete periods and takes the worst status', () => {
    const a = period({ code: '202505', vat201: clean, books: { booksOutputVat: 1000, booksInputVat: 450 } });
    const b = period({ code: '202506', vat201: { totalOutputTaxBox13: 100, totalInputTaxBox19: 40, vatPayableRefundableBox20: 60.01 }, books: { booksOutputVat: 100, booksInputVat: 40 } });
    expect(summariseVatYear([a, b], CLIENT_VAT)).toMatchObject({
      totalVat201Net: 610.01, totalBooksNet: 610, netDifference: 0.01, unexplainedDifference: 0.01,
      periodsWithBooks: 2, incompletePeriods: 0, yearStatus: 'Review required',
      reviewWarnings: ['202506: unexplained difference of 0.01 remains after recon items.'],
    });
  });

  it('one period without books blanks the books total and the year is incomplete', () => {
    const a = period({ code: '202505', vat201: clean, books: { booksOutputVat: 1000, booksInputVat: 450 } });
    const b = period({ code: '202506', vat201: values({ vatPayableRefundableBox20: 10, totalOutputTaxBox13: 10, totalInputTaxBox19: 0 }) });
    expect(summariseVatYear([a, b], CLIENT_VAT)).toMatchObject({
      totalVat201Net: 560, totalBooksNet: null, netDifference: null, periodsWithBooks: 1, incompletePeriods: 1, yearStatus: 'Incomplete',
    });
  });
});
