import { describe, expect, it } from 'vitest';
import { settleSlashDates } from './settleSlashDates.ts';

describe('settle slash dates over a column', () => {
  it.each([
    ['day first when a day above 12 shows it', ['13/02/2024', '05/03/2024', null, '2024-01-01'], ['2024-02-13', '2024-03-05', null, '2024-01-01']],
    ['month first when a second number above 12 shows it', ['02/13/2024', '05/03/2024'], ['2024-02-13', '2024-05-03']],
    ['both orders: nothing changes', ['13/02/2024', '02/13/2024', '05/03/2024'], ['13/02/2024', '02/13/2024', '05/03/2024']],
    ['no evidence: nothing changes', ['05/03/2024', '01/02/2024'], ['05/03/2024', '01/02/2024']],
    ['an impossible date in the settled order stays as written', ['13/02/2024', '31/02/2024'], ['2024-02-13', '31/02/2024']],
  ])('%s', (_, values, expected) => {
    const input = Object.freeze([...values]);
    expect(settleSlashDates(input)).toEqual(expected);
    expect(input).toEqual(values);
  });
});
