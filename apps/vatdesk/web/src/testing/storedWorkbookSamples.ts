// Stored workbooks as disk may hold them, drawn from a seed: ordinary clients and
// periods beside amounts kept as text ("1 234,50", "R 250"), blanks, nulls, booleans,
// missing sections and lists, list entries that are not records, members of the wrong
// kind and members this version does not know; now and then a first-version document.
// For tests that compare how stored workbooks open, compute and export across changes.
import { FINANCIAL_STATEMENT_INPUT_KEYS } from '../engine/annual.ts';
import { VAT201_BOX_FIELD_NAMES } from '../store/records.ts';
import { seededRandom } from '@tolvar/web/seededRandom.ts';

export type Json = null | boolean | number | string | Json[] | { [member: string]: Json };
type JsonRecord = { [member: string]: Json };

class Draw {
  constructor(readonly random: () => number) {}
  chance(p: number): boolean {
    return this.random() < p;
  }
  int(from: number, to: number): number {
    return from + Math.floor(this.random() * (to - from + 1));
  }
  pick<T>(items: readonly T[]): T {
    return items[Math.floor(this.random() * items.length)]!;
  }
  figure(): number {
    const magnitude = this.pick([1, 100, 10_000, 1_000_000]);
    const value = Math.round(this.random() * magnitude * 100) / 100;
    return this.chance(0.2) ? -value : value;
  }
  /** An amount as the page stores it, or as a hand-edited or older file may hold it. */
  amount(): Json {
    const figure = this.figure();
    const forms: (() => Json)[] = [
      () => figure,
      () => figure,
      () => figure,
      () => figure,
      () => 0,
      () => null,
      () => null,
      () => String(figure),
      () => `${Math.abs(figure).toFixed(2).replace('.', ',')}`,
      () => `R ${Math.abs(figure)}`,
      () => '',
      () => 'abc',
      () => this.chance(0.5),
      () => [],
      () => ({}),
      () => 1e300,
    ];
    return this.pick(forms)();
  }
  text(choices: readonly string[]): Json {
    const forms: (() => Json)[] = [() => this.pick(choices), () => this.pick(choices), () => this.pick(choices), () => this.pick(choices), () => '', () => null, () => 12, () => true];
    return this.pick(forms)();
  }
  flag(): Json {
    return this.pick<Json>([true, false, true, false, null, 'yes', 1]);
  }
  /** A list as stored: mostly records, sometimes absent, null, not a list, or with entries that are not records. */
  list(entry: () => Json, most: number, odd = 0.05): Json | undefined {
    const shape = this.random();
    if (shape < 0.06) return undefined;
    if (shape < 0.09) return null;
    if (shape < 0.11) return this.pick<Json>(['items', 4, { 0: 'a' }]);
    if (shape < 0.18) return [];
    const entries: Json[] = [];
    const count = this.int(1, most);
    for (let i = 0; i < count; i += 1) entries.push(this.chance(odd) ? this.pick<Json>([null, 3, 'entry', [1]]) : entry());
    return entries;
  }
}

// Members a stored record may carry or leave out: `undefined` leaves the member out.
function record(members: { [member: string]: Json | undefined }, draw: Draw, keep = 0.9): JsonRecord {
  const out: JsonRecord = {};
  for (const [name, value] of Object.entries(members)) if (value !== undefined && draw.chance(keep)) out[name] = value;
  if (draw.chance(0.1)) out.addedByLaterVersion = draw.pick<Json>(['kept', 7, { nested: true }]);
  return out;
}

const TIMES = ['2026-03-01T08:00:00.000Z', '2025-11-30T16:45:10.250Z', '2026-02-28T23:59:59.999Z', 'yesterday', '2026-13-45T00:00:00Z'];
const WORDS = ['Accrual', 'Credit note timing', 'Reclassified supplier invoice', 'Agreed to trial balance', 'Diesel refund', 'Journal 14 reversed'];
const WARNINGS = ['Could not parse box 14 from VAT201.', 'Box 20 differs from the computed net.', 'VAT number not found on the return.'];
const PEOPLE = ['A. Preparer', 'Local user', 'B. Reviewer'];

function periodCode(draw: Draw, index: number): Json {
  if (draw.chance(0.06)) return draw.pick<Json>(['', null, '2025-03', 202503, 'abc']);
  const month = ((index + 2) % 12) + 1;
  const year = month <= 2 ? 2026 : 2025;
  return `${year}${String(month).padStart(2, '0')}`;
}

function vat201Values(draw: Draw, code: Json): Json {
  const values: { [member: string]: Json | undefined } = {};
  for (const field of VAT201_BOX_FIELD_NAMES) values[field] = draw.chance(0.6) ? draw.amount() : undefined;
  values.totalOutputTaxBox13 = draw.amount();
  values.totalInputTaxBox19 = draw.amount();
  values.vatPayableRefundableBox20 = draw.amount();
  values.vatNumber = draw.text(['4123456789', '4123 456 789', '4999999999', '123']);
  values.taxPeriod = draw.chance(0.8) ? code : draw.text(['202504', '']);
  values.tradingName = draw.text(['Karoo Traders', 'Busy Month (Pty) Ltd']);
  values.paymentReference = draw.text(['4123456789LC0325']);
  values.declarationDate = draw.text(['2025-04-25', '25/04/2025']);
  return record(values, draw, 0.85);
}

function source(draw: Draw, code: Json, n: number): Json {
  return record(
    {
      id: draw.chance(0.9) ? `src-${n}` : draw.pick<Json>(['', null, 9]),
      sourceFileName: draw.text(['march.pdf', 'VAT201 202503.pdf']),
      sourceVatNumber: draw.text(['4123456789', '4999999999']),
      sourcePeriod: draw.chance(0.8) ? code : draw.text(['202504']),
      importedAt: draw.text(TIMES),
      parsedValues: draw.chance(0.8) ? vat201Values(draw, code) : draw.pick<Json>([null, 'values']),
      parserWarnings: draw.chance(0.5) ? draw.list(() => draw.text(WARNINGS), 2, 0.1) ?? null : [],
      parserConfidence: draw.text(['low', 'medium', 'high', 'certain']),
      actionBy: draw.text(PEOPLE),
      acceptedVatNumberMismatch: draw.flag(),
      acceptedPeriodMismatch: draw.flag(),
      acceptedWarnings: draw.chance(0.3) ? [draw.pick(WARNINGS)] : [],
      acceptedAt: draw.text(TIMES),
      active: draw.chance(0.6) ? true : draw.flag(),
      supersededAt: draw.chance(0.3) ? draw.text(TIMES) : null,
      supersededBySourceId: draw.chance(0.3) ? `src-${n + 1}` : null,
      replacementReason: draw.chance(0.3) ? draw.text(['Amended return']) : null,
    },
    draw,
  );
}

function override(draw: Draw, n: number): Json {
  return record(
    {
      id: `ovr-${n}`,
      sourceId: draw.text(['src-1', 'src-2', 'src-9']),
      field: draw.text(['capitalGoodsInputBox14', 'totalOutputTaxBox13', 'vatNumber', 'notABox']),
      originalValue: draw.chance(0.5) ? draw.amount() : draw.text(['4999999999']),
      currentValue: draw.amount(),
      reason: draw.text(WORDS),
      changedAt: draw.text(TIMES),
      actionBy: draw.text(PEOPLE),
    },
    draw,
  );
}

function adjustment(draw: Draw, n: number): Json {
  return record(
    {
      id: draw.chance(0.9) ? `adj-${n}` : draw.pick<Json>(['', null, 7]),
      component: draw.text(['output', 'input', 'both']),
      classification: draw.text(['output_reversal', 'input_reversal', 'other_adjustment', 'guess']),
      amount: draw.amount(),
      reason: draw.text([...WORDS, '   ']),
      createdAt: draw.text(TIMES),
    },
    draw,
  );
}

function reconItem(draw: Draw, code: Json, n: number): Json {
  return record(
    {
      id: draw.chance(0.9) ? `item-${n}` : draw.pick<Json>(['', null, 8]),
      periodCode: code,
      area: draw.text(['output', 'input', 'diesel', 'other', 'sideways']),
      description: draw.text(WORDS),
      amount: draw.amount(),
      type: draw.text(['timing', 'classification', 'error', 'other', 'odd']),
      resolved: draw.flag(),
      resolvedAt: draw.chance(0.4) ? draw.text(TIMES) : undefined,
      notes: draw.text(WORDS),
      sourceReference: draw.text(['INV-1', 'JNL-14']),
      actionBy: draw.text(PEOPLE),
      createdAt: draw.text(TIMES),
    },
    draw,
  );
}

function books(draw: Draw): Json {
  return record(
    {
      booksStandardRatedTurnover: draw.amount(),
      booksZeroRatedTurnover: draw.amount(),
      booksExemptIncome: draw.amount(),
      booksOutputVat: draw.amount(),
      booksInputVat: draw.amount(),
      booksNetVat: draw.chance(0.3) ? draw.amount() : undefined,
      adjustments: draw.list(() => adjustment(draw, draw.int(1, 99)), 4, 0.1),
      notes: draw.text(WORDS),
    },
    draw,
    0.85,
  );
}

function period(draw: Draw, index: number): Json {
  const code = periodCode(draw, index);
  const imported = draw.chance(0.6) ? true : draw.flag();
  let sourceNumber = 0;
  return record(
    {
      id: draw.chance(0.9) ? `period-${index}` : draw.pick<Json>(['', null, 5]),
      periodCode: code,
      periodStart: draw.text(['2025-03-01', '2025-04-01', '01/03/2025']),
      periodEnd: draw.text(['2025-03-31', '2025-04-30', '2025-02-30']),
      vat201Imported: imported,
      vat201SourceFileName: draw.text(['march.pdf']),
      vat201ImportWarnings: draw.chance(0.4) ? draw.list(() => draw.text(WARNINGS), 2, 0.1) : [],
      vat201ManuallyEdited: draw.flag(),
      vat201ActiveSourceId: draw.text(['src-1', 'src-2', '']),
      vat201Sources: draw.chance(0.6) ? draw.list(() => source(draw, code, (sourceNumber += 1)), 3, 0.05) : undefined,
      vat201ManualOverrides: draw.chance(0.4) ? draw.list(() => override(draw, draw.int(1, 99)), 2, 0.02) : undefined,
      vat201: draw.chance(0.9) ? vat201Values(draw, code) : draw.pick<Json>([null, 'values', []]),
      books: draw.chance(0.9) ? books(draw) : draw.pick<Json>([null, 'books', 3]),
      reconItems: draw.chance(0.7) ? draw.list(() => reconItem(draw, code, draw.int(1, 99)), 4, 0.02) : undefined,
      status: draw.text(['Incomplete', 'Review required', 'Reconciled']),
      notes: draw.text(WORDS),
    },
    draw,
  );
}


function annual(draw: Draw): Json | undefined {
  if (draw.chance(0.15)) return draw.pick<Json | undefined>([undefined, null, 'annual', []]);
  return record(
    {
      financialStatementInputs: record(Object.fromEntries(FINANCIAL_STATEMENT_INPUT_KEYS.map((key) => [key, draw.amount()])), draw, 0.8),
      reconcilingItems: draw.list(
        () =>
          record(
            {
              id: draw.text(['annual-1', 'annual-2', '  ']),
              category: draw.text(['sales_timing', 'capital_purchases', 'other', 'made_up']),
              component: draw.text(['sales', 'output_vat', 'input_vat', 'other', 'made_up']),
              side: draw.text(['vat201', 'financial_statements', 'both', 'neither']),
              description: draw.text(WORDS),
              amount: draw.amount(),
              reason: draw.text(WORDS),
              note: draw.text(WORDS),
              evidenceReference: draw.text(['TB p.4']),
              resolved: draw.flag(),
              resolvedAt: draw.text(TIMES),
              actionBy: draw.text(PEOPLE),
              createdAt: draw.text(TIMES),
              updatedAt: draw.text(TIMES),
            },
            draw,
          ),
        3,
      ),
      notes: draw.text(WORDS),
      periodScopeConfirmed: draw.flag(),
      periodScopeNote: draw.text(WORDS),
      preparationComplete: draw.flag(),
      preparedBy: draw.text(PEOPLE),
      preparedAt: draw.text(TIMES),
      updatedAt: draw.text(TIMES),
    },
    draw,
  );
}

function client(draw: Draw, n: number): Json {
  const count = draw.int(0, 6);
  const periods: Json[] = [];
  for (let i = 0; i < count; i += 1) periods.push(draw.chance(0.02) ? draw.pick<Json>(['period', 4, [1]]) : period(draw, i));
  return record(
    {
      id: `client-${n}`,
      clientName: draw.text(['Karoo Traders (Pty) Ltd', 'A/B: Farming CC', 'Busy Month']),
      vatNumber: draw.text(['4123456789', '4123 456 789', '4999999999', '']),
      financialYearEndMonth: draw.pick<Json>([2, 2, 2, 6, 12, '2', null]),
      financialYear: draw.pick<Json>([2026, 2026, 2025, '2026', null]),
      periodType: draw.text(['monthly', 'bi-monthly', 'custom', 'weekly']),
      periods: draw.chance(0.94) ? periods : draw.pick<Json>([null, 'periods', 0]),
      annualReconciliation: annual(draw),
      sarsAccountEvidence: draw.pick<Json | undefined>([undefined, null, 'evidence', { schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] }]),
      updatedAt: draw.text(TIMES),
    },
    draw,
  );
}

function firstVersion(draw: Draw): Json {
  const periods: Json[] = [];
  const count = draw.int(0, 4);
  for (let i = 0; i < count; i += 1) {
    periods.push(
      record(
        {
          id: draw.text(['old-1', 'old-2', '']),
          startDate: draw.text(['2025-03-01', '2025-04-01', '2025-02-30']),
          endDate: draw.text(['2025-03-31', '2025-04-30', '2024-12-31']),
          periodType: draw.text(['monthly', 'bi-monthly', 'quarterly']),
          periodLabel: draw.text(['March 2025']),
          status: draw.text(['Draft', 'Final']),
          vat201Output: draw.amount(),
          vat201Input: draw.amount(),
          vat201Net: draw.amount(),
          booksOutput: draw.amount(),
          booksInput: draw.amount(),
          booksNet: draw.amount(),
          paymentsRefunds: draw.amount(),
          explanation: draw.text(WORDS),
          reviewerNote: draw.text(WORDS),
        },
        draw,
      ),
    );
  }
  return record({ clientName: 'Old Client CC', vatNumber: draw.text(['4123456789']), periods, updatedAt: draw.text(TIMES) }, draw, 0.95);
}

/** One stored document for the seed: a version 2 workbook mostly, sometimes a first-version one or no document at all. */
export function storedWorkbookSample(seed: number): Json {
  const draw = new Draw(seededRandom(seed));
  const shape = draw.random();
  if (shape < 0.03) return draw.pick<Json>([null, 'workbook', [], 4, { version: 3, clients: [] }]);
  if (shape < 0.1) return firstVersion(draw);
  const clients: Json[] = [];
  const count = draw.int(1, 3);
  for (let n = 1; n <= count; n += 1) clients.push(draw.chance(0.01) ? null : client(draw, n));
  return record({ version: 2, clients, activeClientId: draw.text(['client-1', 'client-2']), updatedAt: draw.text(TIMES) }, draw, 0.97);
}
