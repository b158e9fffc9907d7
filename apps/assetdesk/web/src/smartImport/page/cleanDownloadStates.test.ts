// Review states reached by seeded runs of ordinary decisions: without a life converted
// on a sheet that has a depreciation treatment, applying the treatments and financial
// bases to the review's rows once more changes nothing the clean workbook writes. The
// build takes the rows as derived, so these states write what they always wrote.
import { describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { excelJsWorkbook } from '../../import/testWorkbooks.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { applyDepreciationTreatment } from '../depreciationTreatment.ts';
import type { DepreciationTreatment, FinancialBasis } from '../depreciationDecisions.ts';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import { applyFinancialBases } from '../financialBasis.ts';
import { applyReviewAction, type ReviewAction } from '../review/decisionActions.ts';
import { rederiveRows } from '../review/rederiveRows.ts';
import { reviewStateFromScan, type ReviewState } from '../review/reviewState.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { cleanWorkbookInputs } from './cleanDownload.ts';
import { reviewItems } from './reviewFigures.ts';
import { seededRandom } from '../../engine/generatedRegister.ts';

const TAKE_ON = '2026-02-28';
const REVIEW_SHEETS = new Set<string>(Object.values(SMART_IMPORT_SHEETS));

const random = seededRandom;

async function register(): Promise<ScanResult> {
  const bytes = await excelJsWorkbook([
    {
      name: 'Computers',
      rows: [
        ['Asset no', 'Description', 'Purchase date', 'Cost', 'Acc dep', 'NBV', 'Life'],
        ['C-001', 'Dell laptop', { date: '2022-03-15' }, 18500, 12333.33, 6166.67, 3],
        ['C-002', 'HP printer', { date: '2023-07-01' }, 4200, 933.33, 3000, 5],
        ['C-003', 'Old server', { date: '2015-01-01' }, 60000, 60000, 0, 5],
        ['C-004', 'Scanner', { date: '2024-05-01' }, 2500, 400, 2100, 4],
      ],
    },
    {
      name: 'Furniture',
      rows: [
        ['Code', 'Description', 'Purchase date', 'Cost', 'Accumulated depreciation', 'Carrying value', 'Depreciation rate'],
        ['F-01', 'Boardroom table', { date: '2021-06-01' }, 12000, 4800, 7200, '10%'],
        ['F-02', 'Office chairs', { date: '2022-02-01' }, 9000, 3000, 6500, '20%'],
        ['F-03', 'Cabinet', { date: '2020-09-01' }, 3000, 1500, 1500, 'n/a'],
      ],
    },
  ]);
  return scan(bytes, 'states.xlsx');
}

const TREATMENTS: DepreciationTreatment[] = ['leave_blank', 'convert_rate_to_life', 'use_column'];
const BASES: FinancialBasis[] = ['cost_and_acc_dep', 'cost_and_carrying'];

/** One ordinary decision picked by `next`; lives are converted only on sheets no treatment was set for. */
function decide(state: ReviewState, result: ScanResult, next: () => number, treated: Set<string>): ReviewState {
  const pick = <T,>(list: readonly T[]): T => list[Math.floor(next() * list.length)]!;
  const assets = state.rows.filter((row) => row.rowType === 'asset');
  if (assets.length === 0) return state;
  const row = pick(assets);
  const act = (action: ReviewAction) => applyReviewAction(state, action).state;
  switch (Math.floor(next() * 8)) {
    case 0: {
      const sheet = pick(result.sheetMappings.filter((mapping) => mapping.sheetName !== 'Expected'));
      treated.add(sheet.sheetName);
      const treatment = pick(TREATMENTS);
      return act({ kind: 'set_depreciation_treatment', title: 'Terms', sheetName: sheet.sheetName, treatment, ...(treatment === 'use_column' ? { columnIndex: 6 } : {}) });
    }
    case 1: {
      const untreated = assets.filter((candidate) => !treated.has(candidate.sourceSheet));
      if (untreated.length === 0) return state;
      const chosen = pick(untreated);
      return act({ kind: 'convert_lives', title: 'Lives', assetClass: 'All', changes: [{ rowId: chosen.id, usefulLife: 1 + Math.floor(next() * 9), reading: 'months', sourceHeader: 'Life', sourceValue: '' }] });
    }
    case 2: {
      const decisions = { ...state.decisions, financialBases: [...state.decisions.financialBases.filter((d) => d.rowId !== row.id), { rowId: row.id, basis: pick(BASES) }] };
      return { ...state, decisions, rows: rederiveRows(state.rows, state.sheetMappings, decisions, false) };
    }
    case 3:
      return act({ kind: 'mark_depreciation_complete', title: 'Complete', rowIds: [row.id] });
    case 4:
      return act({ kind: 'toggle_reviewed', rowId: row.id });
    case 5:
      return act({ kind: 'confirm_row_classes', choices: [{ rowId: row.id, assetClass: pick(['Computer', 'Furniture and fittings', 'Office equipment']) }] });
    case 6:
      return act({ kind: 'exclude_rows', title: 'Exclude', rowIds: [row.id] });
    default:
      return act({ kind: 'set_sheet_included', sheetName: row.sourceSheet, included: state.excludedSheets.includes(row.sourceSheet) });
  }
}

/** Every class sheet's rows, by sheet name. */
function classSheets(workbook: XLSX.WorkBook): Record<string, unknown[][]> {
  return Object.fromEntries(workbook.SheetNames.filter((name) => !REVIEW_SHEETS.has(name))
    .map((name) => [name, XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[name]!, { header: 1, defval: null, raw: true })]));
}

describe('the clean workbook of ordinary review states', () => {
  it('writes the same class sheets as with the treatments and bases applied again, when no life was converted after a treatment', async () => {
    const result = await register();
    let written = 0;
    for (let seed = 1; seed <= 40; seed++) {
      const next = random(seed);
      const treated = new Set<string>();
      let state = reviewStateFromScan(result);
      const steps = 1 + Math.floor(next() * 6);
      for (let step = 0; step < steps; step++) state = decide(state, result, next, treated);

      const items = reviewItems(state, result.sheetReviews, TAKE_ON);
      const inputs = cleanWorkbookInputs(state, items, result, 'states.xlsx', TAKE_ON, '2026-03-01');
      const once = buildCleanWorkbook(state.rows, inputs);
      const again = applyFinancialBases(applyDepreciationTreatment(state.rows, state.sheetMappings, state.decisions.treatmentOverrides), state.decisions.financialBases).rows;
      const twice = buildCleanWorkbook(again, inputs);
      expect(classSheets(once.workbook), `seed ${seed}`).toEqual(classSheets(twice.workbook));
      expect(once.acceptedRowIds, `seed ${seed}`).toEqual(twice.acceptedRowIds);
      expect(once.reconciliation.balanced, `seed ${seed}`).toBe(true);
      written += once.acceptedRowIds.length;
    }
    // The runs write rows at all: the comparison is not between two empty workbooks.
    expect(written).toBeGreaterThan(40);
  });
});
