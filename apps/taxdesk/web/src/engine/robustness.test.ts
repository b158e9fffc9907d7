// Workbooks from disk may be damaged or written by another version: whatever a member
// holds, reading and compiling must not throw, must not change the stored workbook and
// must give finite figures only.
import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from './compile.ts';
import { createDemoWorkbook } from '../model/demo.ts';
import { normaliseWorkbook } from '../model/normalise.ts';

const demoWorkbook = createDemoWorkbook();

type Json = null | boolean | number | string | Json[] | { [member: string]: Json };

// The demo workbook with every section filled, so that each worksheet and each kind of
// schedule row is reached.
function fullWorkbook(): Json {
  const book = structuredClone(demoWorkbook) as unknown as { [member: string]: Json } & { currentTax: { [m: string]: Json }; deferredTax: { schedule: Json[] } };
  book.priorYearTaxRate = 28;
  book.taxRules = { assessedLossFixedThreshold: 750000, assessedLossPercentageLimit: 70, declarationAccepted: true, declarationAcceptedAt: '2026-03-01' };
  book.currentTax.assessedLossBroughtForward = 6000000;
  book.currentTax.assessedLossDeferredTax = {
    recognitionOption: 'partial',
    recognisedAssessedLossAmount: 900000,
    openingRecognisedAssessedLossAmount: 100000,
    openingUnrecognisedAssessedLossAmount: 0,
    openingTaxRate: 28,
    preparerNote: 'note',
  };
  book.currentTax.cgt = { accountingProfitOnDisposal: 50000, accountingLossOnDisposal: 10, netCapitalGain: 100000, netCapitalLoss: 5, inclusionRate: 80, assessedCapitalLossBroughtForward: 30000 };
  book.currentTax.capitalDevelopment = {
    openingBalance: 10,
    currentYearAdditions: 20,
    utilisedCurrentYear: 5,
    farmingLimit: {
      farmingIncome: 1000000,
      farmingOperatingExpenses: 600000,
      otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 100000,
      unlimitedCapitalDevelopmentDeductions: 50000,
      currentYearLimitedCapitalDevelopmentIncurred: 400000,
      broughtForwardQualifyingBalance: 100000,
      useAllowedDeduction: true,
    },
  };
  book.currentTax.taxBalance = { openingTaxBalance: 1, interest: 2, priorYearRefundOrPayment: 3, priorYearBalance: 4, priorYearUnderProvision: 5, provisional1: 6, provisional2: 7, withholdingTax: 8 };
  book.deferredTax.schedule.push(
    { id: 'older', description: 'Older signed row', openingBalance: -5000, movement: 8000 },
    { id: 'flip', description: 'Revaluation', deferredLinkKey: 'fixed_assets', inputMode: 'measured', itemKind: 'liability', taxRate: 28, openingCarryingAmount: 100, openingTaxBase: 0, closingCarryingAmount: 0, closingTaxBase: 100 },
    { id: 'manual-measured', description: 'Manual with amounts', inputMode: 'manual', position: 'asset', openingBalance: 1, closingBalance: 2, closingCarryingAmount: 3, closingTaxBase: 1 },
  );
  return book;
}

// Every member of the workbook, at any depth, as a path of names and indexes.
function memberPaths(value: Json, prefix: (string | number)[] = []): (string | number)[][] {
  if (value === null || typeof value !== 'object') return [];
  const entries: [string | number, Json][] = Array.isArray(value) ? value.map((element, index) => [index, element]) : Object.entries(value);
  return entries.flatMap(([name, member]) => [[...prefix, name], ...memberPaths(member, [...prefix, name])]);
}

// The workbook with one member replaced: new records and lists along the path, every
// other part shared with the (frozen) original.
function replaced(book: Json, path: (string | number)[], replacement: Json): Json {
  if (path.length === 0) return replacement;
  const [name, ...rest] = path;
  const copy = (Array.isArray(book) ? [...book] : { ...(book as object) }) as Record<string | number, Json>;
  copy[name] = replaced(copy[name], rest, replacement);
  return copy as Json;
}

// Parts that are frozen already (shared with the frozen original) are not walked again.
function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object' && !Object.isFrozen(value)) {
    for (const member of Object.values(value)) deepFreeze(member);
    Object.freeze(value);
  }
  return value;
}

function allFinite(value: unknown): boolean {
  if (typeof value === 'number') return Number.isFinite(value);
  if (value === null || typeof value !== 'object') return true;
  for (const name in value) if (!allFinite((value as Record<string, unknown>)[name])) return false;
  return true;
}

// Paths of every number in the output that is NaN or infinite.
function nonFiniteNumbers(value: unknown, path = 'output', found: string[] = []): string[] {
  if (typeof value === 'number') {
    if (!Number.isFinite(value)) found.push(`${path} = ${value}`);
  } else if (value !== null && typeof value === 'object') {
    for (const name in value) nonFiniteNumbers((value as Record<string, unknown>)[name], `${path}.${name}`, found);
  }
  return found;
}

const REPLACEMENTS: [string, Json][] = [
  ['null', null],
  ['a text', 'text'],
  ['an empty list', []],
  ['a list', [1, 'two', null, { amount: 3 }]],
  ['an empty record', {}],
  ['a non-numeric text', '12abc'],
  ['a negative amount text', '(1,234.50)'],
  ['a huge text', 'R '.padEnd(50_000, '9')],
  ['a huge number text', '9'.repeat(308)],
  ['the largest amount', '9007199254740991'],
  ['a tiny amount', '1e-300'],
  ['a long text of words', 'Revaluation OCI wear leave pay '.repeat(1_000)],
  ['true', true],
];

// The input is deep-frozen: the engine runs in strict mode, so any write to it would
// throw and fail the case.
function compileChecked(input: Json, label: string): void {
  const frozen = deepFreeze(input);
  let output: unknown;
  try {
    output = compileTaxWorkbook(normaliseWorkbook(frozen));
  } catch (error) {
    expect.fail(`${label}: ${String(error)}`);
  }
  if (!allFinite(output)) expect.fail(`${label}: ${nonFiniteNumbers(output).join(', ')}`);
}

describe('reading and compiling malformed workbooks', () => {
  const book = deepFreeze(fullWorkbook());
  const paths = memberPaths(book);

  it('reaches every part of the engine with the full workbook, and leaves it as it was', () => {
    const before = JSON.stringify(book);
    const output = compileTaxWorkbook(normaliseWorkbook(book));
    expect(JSON.stringify(book)).toBe(before);
    expect(nonFiniteNumbers(output)).toEqual([]);
    expect(output.currentTax.cgt.generatedLines.length).toBe(3);
    expect(output.currentTax.capitalDevelopment.farmingLimit.generatedLines.length).toBe(1);
    expect(output.deferredTax.rateChangeEffect).not.toBe(0);
    expect(output.deferredTax.items.some((item) => item.openingPosition)).toBe(true);
    expect(output.deferredTax.ociWarnings.length).toBeGreaterThan(0);
    expect(paths.length).toBeGreaterThan(400);
  });

  it.each([['null', null], ['a text', 'workbook'], ['a list', []], ['a number', 5], ['true', true]] as [string, Json][])('the whole workbook replaced by %s', (_case, value) => {
    compileChecked(value, 'root');
  });

  it.each(REPLACEMENTS)('each member in turn replaced by %s', (_case, replacement) => {
    for (const path of paths) compileChecked(replaced(book, path, replacement), path.join('.'));
  });
});
