import { describe, expect, it } from 'vitest';
import { sharedClassesMissing } from '../lib/builtStyles';

describe("taxdesk's built style sheet", () => {
  it('holds every class of the shared components the page uses', async () => {
    expect(await sharedClassesMissing('taxdesk')).toEqual([]);
  });
});
