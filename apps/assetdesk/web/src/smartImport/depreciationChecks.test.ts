// Every depreciation and balance step, run in the clean workbook's order over one
// frozen register: none of them may change what it was given.
import { describe, expect, it } from 'vitest';
import { addCompletionEvidence, applyCompletionDecisions, rowsAwaitingCompletionDecision } from './completionEvidence.ts';
import { applyDepreciationTreatment } from './depreciationTreatment.ts';
import { deriveExportValues, normaliseNegativeCarrying } from './deriveExportValues.ts';
import { applyFinancialBases } from './financialBasis.ts';
import { financialSignals } from './financialSignals.ts';
import { lifeEvidenceRows } from './lifeEvidence.ts';
import { convertLives, lifeChanges, suspiciousLifeRows } from './suspiciousLives.ts';
import { assetRow, deepFreeze, mappingOf } from './termsTestRows.ts';

const headers = ['Description', 'Purchased', 'Cost', 'Life', 'Rate', 'Acc dep', 'NBV', '2024-03-31', '2024-04-30'];
const band = { columnIndices: [7, 8], sourceHeaders: ['2024-03-31', '2024-04-30'], sourcePeriodStart: '2024-03-31', sourcePeriodEnd: '2024-04-30', companionHeaderRow: 2, sourceLabel: 'Dep charge' };
const columns = { description: 'Description', purchaseDate: 'Purchased', cost: 'Cost', usefulLifeYears: 'Life', depreciationRate: 'Rate', accumulatedDepreciation: 'Acc dep', carryingAmount: 'NBV' };
const mappings = [mappingOf('IT', headers, columns, { periodicDepreciationChargeBand: band }), mappingOf('Plant', headers, columns, { periodicDepreciationChargeBand: band })];

function register() {
  const rows = [];
  for (let n = 2; n < 40; n += 1) {
    const sheet = n % 2 === 0 ? 'IT' : 'Plant';
    const cost = 1000 * n;
    const accumulated = n % 5 === 0 ? cost : n % 7 === 0 ? -(cost / 2) : cost / 3;
    const carrying = n % 3 === 0 ? undefined : n % 11 === 0 ? -3 : cost - Math.abs(accumulated) + (n % 4 === 0 ? 400 : 0);
    const raw = {
      Description: `Asset ${n}`, Purchased: n % 6 === 0 ? '' : `20${10 + (n % 10)}-0${1 + (n % 9)}-15`, Cost: cost, Life: n % 4 === 0 ? 20 : 48,
      Rate: n % 9 === 0 ? '0%' : '20%', 'Acc dep': accumulated, NBV: carrying ?? '', '2024-03-31': n % 8 === 0 ? 0 : 50, '2024-04-30': n % 8 === 0 ? '' : 50,
    };
    rows.push(assetRow(sheet, n, {
      description: raw.Description, purchaseDate: raw.Purchased || undefined, cost, accDepreciationAtTakeOn: accumulated, carryingAmount: carrying, usefulLife: raw.Life,
    }, { rawRow: raw, detectedClass: n % 3 === 0 ? 'Machinery' : 'Computer', possibleDisposalPairId: n === 13 ? 'disposal_pair_1' : undefined }));
  }
  return rows;
}

describe('the depreciation and balance steps together', () => {
  it('leave every input as it was', () => {
    const rows = deepFreeze(register());
    const frozenMappings = deepFreeze(mappings);
    const before = JSON.stringify(rows);
    const ids = rows.map((row) => row.id);
    const treated = applyDepreciationTreatment(rows, frozenMappings, deepFreeze([{ sheetName: 'Plant', treatment: 'convert_rate_to_life' as const }]));
    const table = suspiciousLifeRows(deepFreeze(treated), deepFreeze({ affectedRowIds: ids }), frozenMappings);
    expect(table.rows.length).toBeGreaterThan(0);
    const converted = convertLives(deepFreeze(treated), deepFreeze(lifeChanges(table.rows, 'rate')));
    lifeEvidenceRows(deepFreeze(converted), { affectedRowIds: ids, issueType: 'suspicious_useful_life' }, frozenMappings);
    const based = applyFinancialBases(deepFreeze(converted), deepFreeze([{ rowId: 'IT_4', basis: 'cost_and_acc_dep' as const }]));
    const normalised = normaliseNegativeCarrying(deepFreeze(based.rows));
    const exported = normalised.rows.map((row) => deriveExportValues(deepFreeze(row.values)));
    const evidenced = addCompletionEvidence(deepFreeze(normalised.rows), frozenMappings);
    const suggested = rowsAwaitingCompletionDecision(deepFreeze(evidenced));
    expect(suggested.length).toBeGreaterThan(0);
    const decided = applyCompletionDecisions(deepFreeze(evidenced), deepFreeze([{ rowId: suggested[0].id, decision: 'mark_depreciation_complete' as const }]));
    const signals = ['IT', 'Plant'].flatMap((sheet, i) => financialSignals(deepFreeze(decided.filter((row) => row.sourceSheet === sheet)), frozenMappings[i]));
    expect(JSON.stringify(rows)).toBe(before);
    expect(exported.some((result) => result.notes.length > 0)).toBe(true);
    expect(new Set(signals.map((signal) => signal.type)).size).toBeGreaterThan(1);
    expect(decided.map((row) => row.id)).toEqual(ids);
  });
});
