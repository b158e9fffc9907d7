import { describe, expect, it } from 'vitest';
import { classLifeProfile } from './classLifeProfile.ts';
import { lifeReading } from './lifeReading.ts';

describe('class life profiles', () => {
  it.each([
    ['Computer', { className: 'Computer', lifeRange: { min: 3, max: 5 }, rateRange: { min: 20, max: 33.33 } }],
    ['Buildings', { className: 'Buildings', lifeRange: { min: 20, max: 50 }, rateRange: { min: 2, max: 5 } }],
    ['Land', { className: 'Land', noDepreciation: true }],
    ['WIP / Capital Work in Progress', { className: 'WIP / Capital Work in Progress', noDepreciation: true }],
    ['Other PPE', { className: 'Other PPE', lifeRange: { min: 1, max: 100 }, broadRange: true }],
  ])('%s', (name, profile) => {
    expect(classLifeProfile(name)).toEqual(profile);
  });
  it('has none for a custom class', () => {
    expect(classLifeProfile('Boats')).toBeUndefined();
    expect(classLifeProfile(null)).toBeUndefined();
  });
});

describe('life reading', () => {
  it('reads a Computer with 20 as a likely 20% rate only', () => {
    const reading = lifeReading('Computer', 20);
    expect(reading).toMatchObject({ reasonable: false, suspicious: true, ambiguous: false, movableBand: 'high_risk' });
    expect(reading.alternativeRateReading).toEqual({ ratePercent: 20, impliedLifeYears: 5 });
    expect(reading.alternativeMonthsReading).toBeUndefined();
    expect(reading.note).toBe('The source value is 20 — Tolvar does not know the unit. It could be a 20% depreciation rate (about 5 years), '
      + 'or 20 years as stated (outside the usual Computer range).');
  });

  it.each([
    // class, value, reasonable, suspicious, ambiguous, band, rate life, months life, note
    ['Buildings', 50, true, false, false, 'ok', undefined, undefined, ''],
    ['Land', 10, false, true, false, 'ok', undefined, undefined, 'Land is not depreciated, so it should not carry a useful life or depreciation rate.'],
    ['Land', 0, false, false, false, 'ok', undefined, undefined, 'Land is not depreciated, so it should not carry a useful life or depreciation rate.'],
    ['Machinery', 20, true, false, true, 'ok', 5, undefined,
      'The source value is 20 — it could mean 20 years or a 20% rate, and both are plausible for Machinery. Please confirm.'],
    ['Computer', 48, false, true, false, 'high_risk', undefined, 4,
      'The source value is 48 — Tolvar does not know the unit. It could be 48 months (4 years), or 48 years as stated (outside the usual Computer range).'],
    ['Buildings', 2, false, true, false, 'ok', 50, undefined,
      'The source value is 2 — Tolvar does not know the unit. It could be a 2% depreciation rate (about 50 years), or 2 years as stated (outside the usual Buildings range).'],
    ['Computer', 11, false, true, false, 'high_risk', undefined, undefined,
      'The source value is 11 — high for Computer as years. It could be a 11% rate (about 9.09 years), or 11 years as stated.'],
    ['Computer', 6, false, true, false, 'warning', undefined, undefined,
      'The source value is 6 — above the usual 15-year range for Computer as years. Please confirm it is years, not a depreciation rate.'],
    ['Buildings', 60, false, false, false, 'ok', undefined, undefined,
      'The source value is 60 — outside the usual range for Buildings when read as years.'],
    ['Other PPE', 10, true, false, false, 'ok', undefined, undefined, ''],
    ['Other PPE', 150, false, false, false, 'ok', undefined, undefined, '150 years is outside the supported 1–100 year range for Other PPE.'],
    ['Boats', 200, true, false, false, 'ok', undefined, undefined, ''],
    // 19.5 lies inside Computer's 20–33.33 % rate range widened by 0.5.
    ['Computer', 19.5, false, true, false, 'high_risk', 5.13, undefined,
      'The source value is 19.5 — Tolvar does not know the unit. It could be a 19.5% depreciation rate (about 5.13 years), or 19.5 years as stated (outside the usual Computer range).'],
    // 36 % is beyond the widened rate range, so only the months reading fits.
    ['Computer', 36, false, true, false, 'high_risk', undefined, 3,
      'The source value is 36 — Tolvar does not know the unit. It could be 36 months (3 years), or 36 years as stated (outside the usual Computer range).'],
    ['Motor vehicles', 60, false, true, false, 'high_risk', undefined, 5,
      'The source value is 60 — Tolvar does not know the unit. It could be 60 months (5 years), or 60 years as stated (outside the usual Motor vehicles range).'],
    ['Furniture & fittings', 120, false, true, false, 'high_risk', undefined, 10,
      'The source value is 120 — Tolvar does not know the unit. It could be 120 months (10 years), or 120 years as stated (outside the usual Furniture & fittings range).'],
    ['Machinery', 24, true, false, true, 'ok', 4.17, undefined,
      'The source value is 24 — it could mean 24 years or a 24% rate, and both are plausible for Machinery. Please confirm.'],
  ] as const)('%s with %s', (name, value, reasonable, suspicious, ambiguous, band, rateLife, monthsLife, note) => {
    const reading = lifeReading(name, value);
    expect(reading).toMatchObject({ reasonable, suspicious, ambiguous, movableBand: band, note });
    expect(reading.alternativeRateReading?.impliedLifeYears).toBe(rateLife);
    expect(reading.alternativeMonthsReading?.impliedLifeYears).toBe(monthsLife);
  });

  it('lists both readings when a months reading and a rate reading fit', () => {
    // Security systems: 2 to 10 years, rates 10 % to 50 %; 24 is 24 months (2 years) or a 24 % rate (4.17 years).
    const reading = lifeReading('Security systems', 24);
    expect(reading.suspicious).toBe(true);
    expect(reading.note).toBe('The source value is 24 — Tolvar does not know the unit. It could be a 24% depreciation rate (about 4.17 years) '
      + 'or 24 months (2 years), or 24 years as stated (outside the usual Security systems range).');
  });
});
