import { describe, expect, it } from 'vitest';
import { disposalDateError, financialYearWindow, firstNewAssetDateError, localToday, newAssetDateErrors, readyForUseDateError } from './calendar.ts';
import type { Asset } from './asset.ts';

describe('financialYearWindow', () => {
  it.each([
    [2, '2026-12-13', '2026-03-01', '2027-02-28'],
    [2, '2026-02-10', '2025-03-01', '2026-02-28'],
    [2, '2027-06-01', '2027-03-01', '2028-02-29'],
    [12, '2026-07-04', '2026-01-01', '2026-12-31'],
    [6, '2026-06-30', '2025-07-01', '2026-06-30'],
    [6, '2026-07-01', '2026-07-01', '2027-06-30'],
  ])('month %i on %s runs from %s to %s', (month, today, fyStart, fyEnd) => {
    expect(financialYearWindow(month, today)).toEqual({ today, fyStart, fyEnd });
  });

  it('reads today from the local calendar', () => {
    expect(localToday(new Date(2026, 0, 5, 23, 59))).toBe('2026-01-05');
  });
});

describe('date checks', () => {
  const window = financialYearWindow(2, '2026-02-28');

  it.each([
    [{}, 'Purchase date is required.', undefined],
    [{ purchaseDate: '' }, 'Purchase date is required.', undefined],
    [{ purchaseDate: '2025-03-01' }, undefined, undefined],
    [{ purchaseDate: '2025-02-28' }, 'Purchase date cannot be before the start of the current financial year.', undefined],
    [{ purchaseDate: '2026-03-01' }, 'Purchase date cannot be in the future.', undefined],
    [{ purchaseDate: '2025-06-01', availableForUseDate: '2025-05-31' }, undefined, 'Available for use date cannot be before the purchase date.'],
    [{ purchaseDate: '2025-06-01', availableForUseDate: '2026-03-01' }, undefined, 'Available for use date cannot be in the future.'],
  ])('a new asset with %j', (values, purchase, available) => {
    expect(newAssetDateErrors(values, window)).toEqual({
      ...(purchase ? { purchaseDate: purchase } : {}),
      ...(available ? { availableForUseDate: available } : {}),
    });
    expect(firstNewAssetDateError(values, window)).toBe(purchase ?? available);
  });

  it('refuses availability after the year end when today lies beyond it', () => {
    const late = { today: '2026-12-31', fyStart: '2025-03-01', fyEnd: '2026-02-28' };
    expect(newAssetDateErrors({ purchaseDate: '2025-06-01', availableForUseDate: '2026-03-01' }, late).availableForUseDate).toBe(
      'Available for use date cannot be after the end of the current financial year.',
    );
  });

  const asset: Asset = { code: 'C1', name: 'C', assetClass: 'Computer', purchaseDate: '2025-04-01', availableForUseDate: '2025-05-01', takeOnDate: '2025-06-01' };
  it.each([
    [undefined, 'Disposal date is required.'],
    ['2025-03-31', 'Disposal date cannot be before the purchase date.'],
    ['2025-04-30', 'Disposal date cannot be before the available for use date.'],
    ['2025-05-31', 'Disposal date cannot be before the take-on date.'],
    ['2026-03-01', 'Disposal date cannot be in the future.'],
    ['2026-02-28', undefined],
  ])('disposal on %s', (date, message) => {
    expect(disposalDateError(asset, date, window)).toBe(message);
  });

  it('checks a disposal outside the year once the others pass', () => {
    const old: Asset = { code: 'C2', name: 'C', assetClass: 'Computer', purchaseDate: '2020-01-01' };
    expect(disposalDateError(old, '2025-02-28', window)).toBe('Disposal date must be within the current financial year.');
  });

  it.each([
    [undefined, 'Date ready for use is required.'],
    ['2025-03-31', 'Date ready for use cannot be before the purchase date.'],
    ['2026-03-01', 'Date ready for use cannot be in the future.'],
    ['2025-06-01', undefined],
  ])('ready for use on %s', (date, message) => {
    expect(readyForUseDateError(asset, date, window)).toBe(message);
  });
});
