import { describe, expect, it } from 'vitest';
import { sharedClassesMissing } from '../lib/builtStyles';

describe("fuelbook's built style sheet", () => {
  it('holds every class of the shared components the page uses', async () => {
    expect(await sharedClassesMissing('fuelbook')).toEqual([]);
  });
});
