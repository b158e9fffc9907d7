// Values and the exact canonical texts and fingerprints they must give in every
// JavaScript engine the program runs in (Node for the tests, Chromium, the window's
// web view). A stored review is compared through these texts, so none may drift.
export interface CanonicalGolden {
  name: string;
  value: unknown;
  /** The fingerprint tag, when the case is a fingerprint. */
  tag?: string;
  text: string;
}

export function canonicalGoldens(): CanonicalGolden[] {
  return [
    {
      name: 'review keys: letters before case, absent members dropped, numbers in shortest form',
      value: {
        reviewInputFingerprint: 'fp',
        reviewerInitials: 'AB',
        reviewedAt: '2026-04-02T08:00:00.000Z',
        id: 'eligibility-review-1',
        missing: undefined,
        bad: Number.NaN,
        eligibleMl: 3333,
        eligiblePercentage: 33.33,
        list: [1, undefined, 0.1 + 0.2, 1e21, 0.000001, 1e-7, -0, Number.POSITIVE_INFINITY, 12.345],
      },
      text:
        '{"bad":null,"eligibleMl":3333,"eligiblePercentage":33.33,"id":"eligibility-review-1",' +
        '"list":[1,null,0.30000000000000004,1e+21,0.000001,1e-7,0,null,12.345],' +
        '"reviewedAt":"2026-04-02T08:00:00.000Z","reviewerInitials":"AB","reviewInputFingerprint":"fp"}',
    },
    {
      name: 'non-ASCII written as it is, control characters escaped',
      value: { note: 'Grüße, señor — 12 850,00 L\n"tab"\t\\ \u0001', name: 'Ñandú Boerdery' },
      text: '{"name":"Ñandú Boerdery","note":"Grüße, señor — 12 850,00 L\\n\\"tab\\"\\t\\\\ \\u0001"}',
    },
    {
      name: 'keys by root collation: punctuation, digits, then letters with accents and case as tie-breakers',
      value: { b: 1, B: 2, a: 3, 'Á': 4, 'á': 5, A: 6, _x: 7, '10': 8, '9': 9, Z: 10, 'ä': 11, zeta: 12, 'Émile': 13, eagle: 14 },
      text: '{"_x":7,"10":8,"9":9,"a":3,"A":6,"á":5,"Á":4,"ä":11,"b":1,"B":2,"eagle":14,"Émile":13,"Z":10,"zeta":12}',
    },
    {
      name: 'an item review fingerprint',
      tag: 'diesel-item-review-v1',
      value: {
        movement: { id: 'mv-1', date: '2026-03-03', litresMl: 120500, meterReading: null, activityCode: 'PLOUGH', sheetRowId: 'row-mv-1' },
        sourceAccount: { id: 'acc-tank-1', kind: 'tank', active: true, entityId: 'tank-1' },
        asset: { id: 'asset-tr01', assetType: 'Tractor', defaultUsage: 'eligible', active: true },
        activity: null,
        issueExceptions: [],
        period: { id: 'period-2026-03', startDate: '2026-03-01', endDate: '2026-03-31' },
        systemAssessment: { bucket: 'fully_eligible', reasons: [], blockingFacts: [] },
      },
      text:
        'diesel-item-review-v1:{"activity":null,"asset":{"active":true,"assetType":"Tractor","defaultUsage":"eligible","id":"asset-tr01"},' +
        '"issueExceptions":[],"movement":{"activityCode":"PLOUGH","date":"2026-03-03","id":"mv-1","litresMl":120500,"meterReading":null,"sheetRowId":"row-mv-1"},' +
        '"period":{"endDate":"2026-03-31","id":"period-2026-03","startDate":"2026-03-01"},' +
        '"sourceAccount":{"active":true,"entityId":"tank-1","id":"acc-tank-1","kind":"tank"},' +
        '"systemAssessment":{"blockingFacts":[],"bucket":"fully_eligible","reasons":[]}}',
    },
  ];
}
