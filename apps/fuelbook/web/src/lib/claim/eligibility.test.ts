import { describe, expect, it } from 'vitest';
import type { Activity, LitreMovement, Machine } from '../model/document.ts';
import { blockingFactsOf, buildEligibilityReport, classifyIssueEligibility, type IssueEligibilityFacts, MIXED_USE_TEXT } from './eligibility.ts';
import { claimFixture, TANK_ACCOUNT, withIssue } from './testing/claimFixture.ts';

const movement = (litresMl: number, extra: Partial<LitreMovement> = {}): LitreMovement => ({
  id: 'mv-1', type: 'tank_issue', status: 'posted', date: '2026-03-03', litresMl, sourceAccountId: TANK_ACCOUNT,
  destinationAccountId: 'acc-asset', memo: '', createdAt: '', ...extra,
});
const asset = (defaultUsage: Machine['defaultUsage'], active = true): Machine => ({
  id: 'a', code: 'TR01', name: 'Tractor', assetType: 'Tractor', accountId: 'acc-asset', defaultUsage, active,
});
const activity = (defaultEligibility: Activity['defaultEligibility'], active = true): Activity => ({
  id: 'act', code: 'PLOUGH', name: 'Ploughing', defaultEligibility, active,
});
const facts = (over: Partial<IssueEligibilityFacts>): IssueEligibilityFacts => ({
  movement: movement(100_000), asset: asset('eligible'), activity: activity('qualifying'),
  sheetSignedAndImported: true, meterPresentAndNonDecreasing: true, purchaseTrailComplete: true, openExceptionAttached: false, ...over,
});

describe('classifyIssueEligibility', () => {
  const cases: [string, Partial<IssueEligibilityFacts>, string, string[]][] = [
    ['every test passed', {}, 'fully_eligible', []],
    ['0 ml', { movement: movement(0) }, 'pending_review', ['Litres missing or invalid']],
    ['fractional ml', { movement: movement(10.5) }, 'pending_review', ['Litres missing or invalid']],
    ['a voided movement', { movement: movement(1000, { status: 'voided' }) }, 'pending_review', ['Movement is not a valid posted issue']],
    ['unknown asset with a non-qualifying activity', { asset: null, activity: activity('non_qualifying') }, 'pending_review', ['Asset unknown']],
    ['non-eligible asset', { asset: asset('non_eligible') }, 'non_eligible', []],
    ['non-eligible asset with a blocking fact keeps the fact', { asset: asset('non_eligible'), sheetSignedAndImported: false }, 'non_eligible', ['Sheet not signed/imported']],
    ['mixed asset', { asset: asset('mixed') }, 'mixed', []],
    ['mixed asset with a blocking fact', { asset: asset('mixed'), openExceptionAttached: true }, 'pending_review', ['Open exception attached']],
    ['mixed asset with a non-qualifying activity', { asset: asset('mixed'), activity: activity('non_qualifying') }, 'non_eligible', []],
    ['asset pending review', { asset: asset('pending_review') }, 'pending_review', ['Asset default usage is pending review']],
    ['inactive asset', { asset: asset('eligible', false) }, 'pending_review', ['Asset inactive']],
    ['activity needing review', { activity: activity('review') }, 'pending_review', ['Activity default eligibility requires review']],
    ['inactive activity', { activity: activity('qualifying', false) }, 'pending_review', ['Activity inactive']],
    ['no activity', { activity: null }, 'pending_review', ['Activity unknown']],
    ['garage fill without a purchase trail', { purchaseTrailComplete: false }, 'pending_review', ['Purchase trail incomplete']],
    ['decreasing meter', { meterPresentAndNonDecreasing: false }, 'pending_review', ['Meter evidence is invalid, decreasing or ambiguous']],
    ['given eligibility wins over the activity', { activityDefaultEligibility: 'non_qualifying' }, 'non_eligible', []],
  ];
  it.each(cases)('%s', (_why, over, bucket, blocking) => {
    const line = classifyIssueEligibility(facts(over));
    expect(line.bucket).toBe(bucket);
    expect(line.blockingFacts).toEqual(blocking);
  });

  it('lists non-eligible reasons before blocking facts and gives the mixed-use text alone', () => {
    const unknown = classifyIssueEligibility(facts({ asset: null, activity: activity('non_qualifying') }));
    expect(unknown.failedTests).toEqual(['Activity is not eligible under the rules', 'Asset unknown']);
    expect(classifyIssueEligibility(facts({ asset: asset('mixed') })).failedTests).toEqual([MIXED_USE_TEXT]);
  });
});

describe('blockingFactsOf', () => {
  it('reads older lines from their failed tests without the bucket’s non-blocking texts', () => {
    expect(blockingFactsOf({ bucket: 'non_eligible', failedTests: ['Asset default usage is non-eligible', 'Sheet not signed/imported', 'Asset inactive', 'Asset inactive'] }))
      .toEqual(['Asset inactive', 'Sheet not signed/imported']);
    expect(blockingFactsOf({ bucket: 'mixed', failedTests: [MIXED_USE_TEXT, 'Mixed-use asset requires explicit apportionment'] })).toEqual([]);
    expect(blockingFactsOf({ bucket: 'pending_review', failedTests: ['b'], blockingFacts: ['b', 'a', 'b'] })).toEqual(['a', 'b']);
  });
});

describe('buildEligibilityReport', () => {
  it('gathers the facts of each issue of the period from the document', () => {
    let doc = withIssue(claimFixture(), { id: 'mv-plough', litresMl: 120_500 });
    doc = withIssue(doc, { id: 'mv-town', litresMl: 40_000, activityCode: 'town' });
    doc = withIssue(doc, { id: 'mv-bakkie', litresMl: 30_000, account: 'acc-asset-bk01' });
    doc = withIssue(doc, { id: 'mv-april', litresMl: 5_000, date: '2026-04-01' });
    const report = buildEligibilityReport(doc, '2026-03-01', '2026-03-31');
    expect(report.lines.map((l) => [l.movementId, l.bucket])).toEqual([
      ['mv-plough', 'fully_eligible'], ['mv-town', 'non_eligible'], ['mv-bakkie', 'mixed'],
    ]);
    expect([report.fullyEligibleMl, report.nonEligibleMl, report.mixedMl, report.pendingReviewMl]).toEqual([120_500, 40_000, 30_000, 0]);
    expect(buildEligibilityReport(doc, '2026-03-31', '2026-03-01').lines).toEqual([]);
  });

  it('blocks a tank issue whose sheet is unsigned and one with an open exception on its week, never a tank variance', () => {
    const base = withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 });
    const unsigned = { ...base, sheets: base.sheets.map((s) => ({ ...s, closeBlock: { ...s.closeBlock, foremanSignaturePresent: false } })) };
    expect(buildEligibilityReport(unsigned, '2026-03-01', '2026-03-31').lines[0].blockingFacts).toEqual(['Sheet not signed/imported']);
    const exception = (kind: string) => ({
      ...base,
      exceptions: [{ id: 'ex-1', kind, status: 'Open', title: 't', detail: '', relatedTankWeekId: 'tw-sheet-w10', createdAt: '', updatedAt: '', resolutions: [] }],
    });
    expect(buildEligibilityReport(exception('tank_variance'), '2026-03-01', '2026-03-31').lines[0].bucket).toBe('fully_eligible');
    expect(buildEligibilityReport(exception('meter'), '2026-03-01', '2026-03-31').lines[0].blockingFacts).toEqual(['Open exception attached']);
  });

  it('needs no sheet for a garage fill, but a complete purchase trail', () => {
    const doc = claimFixture();
    const fill: LitreMovement = movement(50_000, { id: 'mv-fill', type: 'garage_fill', sourceAccountId: 'acc-supplier', destinationAccountId: 'acc-asset-tr01', activityCode: 'PLOUGH' });
    const line = buildEligibilityReport({ ...doc, movements: [...doc.movements, fill] }, '2026-03-01', '2026-03-31').lines[0];
    expect(line.blockingFacts).toEqual(['Purchase trail incomplete']);
  });
});
