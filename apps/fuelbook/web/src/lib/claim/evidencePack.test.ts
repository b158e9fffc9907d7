import { describe, expect, it } from 'vitest';
import { assetFuelReceived, buildEvidencePack } from './evidencePack.ts';
import { claimScenario } from './testing/claimScenario.ts';
import { buildClaimWorkspace } from './claimWorkspace.ts';

describe('evidence pack', () => {
  it('summarises the period, drills down per issue and keeps the period’s records', () => {
    const doc = claimScenario();
    const ws = buildClaimWorkspace(doc, { generatedAt: '2026-04-03T08:00:00.000Z' });
    const s = ws.claimSummary;
    const pack = buildEvidencePack({
      clientName: doc.business.name, periodStart: s.periodStart, periodEnd: s.periodEnd, generatedAt: '2026-04-03T08:00:00.000Z',
      eligibility: s.eligibilityReport, claimSummary: s, assetFuel: assetFuelReceived(ws.periodIssues, doc.assets), periods: doc.periods,
      sheets: doc.sheets, exceptions: doc.exceptions, evidence: doc.evidence, movements: doc.movements, tankWeeks: doc.tankWeeks,
    });
    const md = pack.markdown.split('\n');
    expect(md.slice(0, 3)).toEqual(['# Tolvar Diesel evidence pack', '', 'Client: Karoo Boerdery (Pty) Ltd']);
    expect(md).toContain('| Classified eligible issue litres used for claim | 1294.567 |');
    expect(md).toContain('| Eligibility sign-off current | Yes |');
    expect(md).toContain('- mv-bakkie: 100.001 L → system mixed; review mixed_apportionment; 60 L eligible + 40.001 L non-eligible + 0 L unresolved; status current_final; AB at 2026-04-02T09:00:00.000Z; Trip log: 60 % on the farm — señor Ñandú');
    expect(md).toContain('- mv-tractor: 1234.567 L → system fully_eligible; review unreviewed; 1234.567 L eligible + 0 L non-eligible + 0 L unresolved; status automatic_eligible');
    expect(pack.manifest.supportScope).toEqual({
      selectedPeriodSheets: 1, documentWideUnscopedSheets: 0, selectedPeriodExceptions: 0, documentWideUnscopedExceptions: 0, selectedPeriodEvidence: 0, documentWideUnscopedEvidence: 0,
    });
    const json = JSON.parse(pack.json);
    expect(json.sheets[0]).toMatchObject({ id: 'sheet-w10', exportScope: 'selected_period', exportScopeLabel: 'Selected period' });
    expect(json.assetFuel).toEqual([
      { assetId: 'asset-tr01', assetCode: 'TR01', litresMl: 1_234_567, fillCount: 1, meterMovement: null, impliedRate: null },
      { assetId: 'asset-bk01', assetCode: 'BK01', litresMl: 100_001, fillCount: 1, meterMovement: null, impliedRate: null },
    ]);
  });

  it('reads the meter movement and implied rate from two or more readings', () => {
    const issue = (id: string, date: string) => ({ id, type: 'tank_issue' as const, status: 'posted' as const, date, litresMl: 50_000, sourceAccountId: 't', destinationAccountId: 'acc-a', memo: '', createdAt: '' });
    const asset = { id: 'a', code: 'TR01', name: '', assetType: 'Tractor' as const, accountId: 'acc-a', defaultUsage: 'eligible' as const, active: true };
    expect(assetFuelReceived([issue('m2', '2026-03-05'), issue('m1', '2026-03-01')], [asset], { m1: 1000, m2: 1010 })[0])
      .toMatchObject({ litresMl: 100_000, fillCount: 2, meterMovement: 10, impliedRate: 10 });
  });
});
