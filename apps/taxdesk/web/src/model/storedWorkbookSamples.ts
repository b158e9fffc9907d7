// Stored workbooks as disk may hold them, drawn from a seed: ordinary figures beside
// amounts kept as text ("R 1 234,50", "(250)", "12%"), blanks, nulls, booleans, missing
// sections and lists, list elements that are not records, and members of the wrong
// kind. For tests that compare how workbooks read and compile across changes.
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
    return items[Math.floor(this.random() * items.length)];
  }
  figure(): number {
    const magnitude = this.pick([1, 100, 10_000, 1_000_000, 50_000_000]);
    const value = Math.round(this.random() * magnitude * 100) / 100;
    return this.chance(0.3) ? -value : value;
  }
  // An amount as a preparer or an older file may have stored it.
  amount(): Json {
    const figure = this.figure();
    const forms: (() => Json)[] = [
      () => figure,
      () => figure,
      () => figure,
      () => String(figure),
      () => `R ${Math.abs(figure).toFixed(2).replace(/\B(?=(\d{3})+(?!\d))/g, ',')}`,
      () => `(${Math.abs(figure)})`,
      () => `${Math.abs(figure)} `,
      () => '',
      () => '  ',
      () => null,
      () => 'abc',
      () => this.chance(0.5),
      () => [],
      () => ({}),
      () => 1e300,
      () => `${this.int(0, 40)}%`,
    ];
    return this.pick(forms)();
  }
  rate(): Json {
    return this.pick<Json>([27, 28, '27', '28%', 27.5, 0, -5, 150, '', null, 'x', 45, true]);
  }
  text(choices: readonly string[]): Json {
    const forms: (() => Json)[] = [() => this.pick(choices), () => this.pick(choices), () => this.pick(choices), () => '', () => null, () => 12, () => true];
    return this.pick(forms)();
  }
  // A list as stored: mostly records, sometimes absent, null, not a list, or with
  // elements that are not records.
  list(element: () => Json, most: number): Json | undefined {
    const shape = this.random();
    if (shape < 0.08) return undefined;
    if (shape < 0.12) return null;
    if (shape < 0.15) return 'rows';
    if (shape < 0.2) return [];
    const rows: Json[] = [];
    const count = this.int(1, most);
    for (let i = 0; i < count; i += 1) rows.push(this.chance(0.06) ? this.pick<Json>([null, 3, 'row', [1]]) : element());
    return rows;
  }
}

const DESCRIPTIONS = [
  'Donations',
  'Donations to PBOs',
  'Donations carried forward utilised in current year',
  'ETI received',
  'Learnership agreements',
  'Fixed assets - wear & tear',
  'Fixed assets - Depreciation',
  'Provision for leave pay - current year',
  'Doubtful debts allowance - previous year',
  'Consumables stores - Current year',
  'Capital development utilised - First Schedule paragraph 12',
  'Fair value adjustment - IFRS',
  'Legal fees',
  'Revaluation surplus OCI',
  'Cash flow hedge reserve',
  'Prepaid expenses',
];
const GROUPS = ['General', 'Fixed assets', 'Provisions', 'Receivables', 'Consumables', 'Other', 'Permanent differences'];
const LINK_KEYS = ['fixed_assets', 'provisions', '__none__', 'leave_pay', 'unknown-key', 'doubtful_debts'];

// Members a stored record may carry or leave out: `undefined` leaves the member out.
function record(members: { [member: string]: Json | undefined }, draw: Draw, keep = 0.85): JsonRecord {
  const out: JsonRecord = {};
  for (const [name, value] of Object.entries(members)) if (value !== undefined && draw.chance(keep)) out[name] = value;
  return out;
}

let rowNumber = 0;
const rowId = (draw: Draw): Json => (draw.chance(0.9) ? `row-${(rowNumber += 1)}` : draw.pick<Json>(['', null, 7]));

function adjustmentRow(draw: Draw): Json {
  return record(
    {
      id: rowId(draw),
      description: draw.text(DESCRIPTIONS),
      amount: draw.amount(),
      group: draw.text(GROUPS),
      optionLabel: draw.chance(0.3) ? draw.text(DESCRIPTIONS) : undefined,
      direction: draw.chance(0.5) ? draw.text(['Add-back', 'Deduction', 'add-back']) : undefined,
      subcategory: draw.chance(0.3) ? draw.text(['Capital development', 'Leave pay', '']) : undefined,
      deferredLinkKey: draw.chance(0.4) ? draw.text(LINK_KEYS) : undefined,
      deferred_link_key: draw.chance(0.05) ? draw.text(LINK_KEYS) : undefined,
      label: draw.chance(0.05) ? draw.text(DESCRIPTIONS) : undefined,
      calculatedAmount: draw.chance(0.1) ? draw.amount() : undefined,
      notes: draw.chance(0.2) ? 'Checked against the ledger' : undefined,
      isCustom: draw.chance(0.2) ? draw.chance(0.5) : undefined,
    },
    draw,
  );
}

function scheduleRow(draw: Draw): Json {
  return record(
    {
      id: rowId(draw),
      description: draw.text(DESCRIPTIONS),
      deferredLinkKey: draw.chance(0.6) ? draw.text(LINK_KEYS) : undefined,
      inputMode: draw.chance(0.8) ? draw.pick<Json>(['measured', 'manual', 'other', null]) : undefined,
      itemKind: draw.chance(0.7) ? draw.pick<Json>(['asset', 'liability', 'neither', null]) : undefined,
      taxRate: draw.chance(0.3) ? draw.rate() : undefined,
      openingCarryingAmount: draw.amount(),
      openingTaxBase: draw.amount(),
      closingCarryingAmount: draw.amount(),
      closingTaxBase: draw.amount(),
      position: draw.chance(0.6) ? draw.pick<Json>(['asset', 'liability', 'nil', 'other', null]) : undefined,
      openingBalance: draw.amount(),
      closingBalance: draw.chance(0.6) ? draw.amount() : undefined,
      movement: draw.chance(0.5) ? draw.amount() : undefined,
      autoPulled: draw.chance(0.2) ? true : undefined,
    },
    draw,
    0.7,
  );
}

function legacyItem(draw: Draw): Json {
  return record(
    {
      id: rowId(draw),
      description: draw.text(DESCRIPTIONS),
      carryingAmount: draw.amount(),
      taxBase: draw.amount(),
      taxRate: draw.rate(),
      priorCarryingAmount: draw.amount(),
      priorTaxBase: draw.amount(),
      priorTaxRate: draw.rate(),
      openingDeferredTax: draw.amount(),
      priorFsConfirmed: draw.chance(0.5),
      group: draw.text(GROUPS),
      source: draw.text(['P/L', 'OCI', 'oci']),
    },
    draw,
  );
}

function priorYearRow(draw: Draw): Json {
  return record({ id: rowId(draw), item: draw.text(DESCRIPTIONS), priorPerSchedule: draw.amount(), priorPerFS: draw.amount(), source: draw.text(['schedule', 'manual']) }, draw);
}

// A section as stored: usually a record, sometimes absent, null or of another kind.
function section(draw: Draw, make: () => JsonRecord): Json | undefined {
  const shape = draw.random();
  if (shape < 0.07) return undefined;
  if (shape < 0.1) return draw.pick<Json>([null, 'section', [], 5]);
  return make();
}

export function storedWorkbookSample(seed: number): Json {
  rowNumber = 0;
  const draw = new Draw(seededRandom(seed));
  if (draw.chance(0.02)) return draw.pick<Json>([null, 'workbook', [], 4]);
  const amounts = (names: readonly string[]) => () => record(Object.fromEntries(names.map((name) => [name, draw.amount()])), draw);
  const currentTax = section(draw, () =>
    record(
      {
        accountingProfit: draw.amount(),
        assessedLossBroughtForward: draw.chance(0.5) ? draw.amount() : undefined,
        donationsBroughtForward: draw.chance(0.3) ? draw.amount() : undefined,
        permanentDifferences: draw.list(() => adjustmentRow(draw), 6),
        temporaryDifferences: draw.list(() => adjustmentRow(draw), 10),
        cgt: section(draw, () =>
          Object.assign(
            amounts(['accountingProfitOnDisposal', 'accountingLossOnDisposal', 'netCapitalGain', 'netCapitalLoss', 'assessedCapitalLossBroughtForward'])(),
            draw.chance(0.7) ? { inclusionRate: draw.rate() } : {},
          ),
        ),
        capitalDevelopment: section(draw, () =>
          record(
            {
              openingBalance: draw.amount(),
              currentYearAdditions: draw.amount(),
              utilisedCurrentYear: draw.amount(),
              farmingLimit: section(draw, () =>
                Object.assign(
                  amounts([
                    'farmingIncome',
                    'farmingOperatingExpenses',
                    'otherFarmingDeductionsBeforeLimitedCapitalDevelopment',
                    'unlimitedCapitalDevelopmentDeductions',
                    'currentYearLimitedCapitalDevelopmentIncurred',
                    'broughtForwardQualifyingBalance',
                  ])(),
                  { useAllowedDeduction: draw.pick<Json>([true, false, 'true', null]) },
                ),
              ),
            },
            draw,
          ),
        ),
        taxBalance: section(
          draw,
          amounts(['openingTaxBalance', 'interest', 'priorYearRefundOrPayment', 'priorYearBalance', 'priorYearUnderProvision', 'provisional1', 'provisional2', 'withholdingTax']),
        ),
        assessedLossDeferredTax: section(draw, () =>
          record(
            {
              recognitionOption: draw.pick<Json>(['full', 'partial', 'none', 'other', null]),
              recognisedAssessedLossAmount: draw.amount(),
              recognisedDta: draw.amount(),
              openingRecognisedAssessedLossAmount: draw.amount(),
              openingRecognisedDta: draw.amount(),
              openingUnrecognisedAssessedLossAmount: draw.amount(),
              openingTaxRate: draw.chance(0.4) ? draw.rate() : undefined,
              preparerNote: draw.text(['Agreed to the assessment', '']),
            },
            draw,
            0.6,
          ),
        ),
      },
      draw,
    ),
  );
  const deferredTax = section(draw, () =>
    record(
      {
        items: draw.list(() => legacyItem(draw), 4),
        schedule: draw.list(() => scheduleRow(draw), 12),
        priorYearReview: draw.list(() => priorYearRow(draw), 3),
      },
      draw,
    ),
  );
  return record(
    {
      disclaimerAccepted: draw.chance(0.8),
      setupComplete: draw.chance(0.8),
      companyName: draw.text(['Karoo Orchards (Pty) Ltd', 'Umhlanga Freight CC']),
      responsiblePerson: draw.text(['N. Dlamini', '']),
      financialYearEnd: draw.pick<Json>(['2026-02-28', '2025-06-30', '', null, 20260228, '28/02/2026']),
      taxRate: draw.rate(),
      currentPage: draw.pick<Json>(['current', 'deferred', 'journals', null]),
      currentTax,
      deferredTax,
      priorYearTaxRate: draw.chance(0.4) ? draw.rate() : undefined,
      taxRules: draw.chance(0.5)
        ? draw.pick<Json>([
            null,
            { assessedLossFixedThreshold: draw.amount(), assessedLossPercentageLimit: draw.pick<Json>([80, 70, '80', '', null, 120, -1]), declarationAccepted: draw.chance(0.5) },
            { declarationAccepted: true, declarationAcceptedAt: '2026-03-01' },
            'rules',
          ])
        : undefined,
    },
    draw,
    0.9,
  );
}
