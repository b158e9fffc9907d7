import { describe, expect, it } from 'vitest';
import { createVatClient, createVatWorkbookStore } from '../store/factories.ts';
import { goBack, navigationReducer, openAnnual, openMonthly, openOverview, openSarsAccount, resolveNavigation } from './navigation.ts';

describe('navigationReducer', () => {
  it.each([
    ['open-overview', null, openOverview('c'), { kind: 'overview', clientId: 'c' }],
    ['open-monthly', null, openMonthly('c', 'p'), { kind: 'monthly', clientId: 'c', periodId: 'p' }],
    ['open-annual', { kind: 'overview', clientId: 'x' }, openAnnual('c'), { kind: 'annual', clientId: 'c' }],
    ['open-sars-account', null, openSarsAccount('c'), { kind: 'sars-account', clientId: 'c' }],
    ['back from a monthly page keeps the client', { kind: 'monthly', clientId: 'c', periodId: 'p' }, goBack(), { kind: 'overview', clientId: 'c' }],
    ['back from nowhere stays nowhere', null, goBack(), null],
  ] as const)('%s', (_case, from, action, expected) => {
    expect(navigationReducer(from, action)).toEqual(expected);
  });
});

describe('resolveNavigation', () => {
  const client = createVatClient({ clientName: 'Acme', financialYear: 2025, periodType: 'monthly' });
  const store = { ...createVatWorkbookStore(), clients: [client] };
  const period = client.periods[3]!;

  it('finds the client and, for a monthly location, its period', () => {
    expect(resolveNavigation(store, { kind: 'monthly', clientId: client.id, periodId: period.id })).toEqual({ kind: 'monthly', client, period });
    expect(resolveNavigation(store, { kind: 'annual', clientId: client.id })).toEqual({ kind: 'annual', client });
  });

  it.each([
    ['no location', null],
    ['a removed client', { kind: 'overview' as const, clientId: 'gone' }],
    ['a removed period', { kind: 'monthly' as const, clientId: client.id, periodId: 'gone' }],
  ])('is null for %s', (_case, location) => {
    expect(resolveNavigation(store, location)).toBeNull();
  });
});
