// Which client and working paper the workspace shows, how the pages move between
// them, and whether a saved location still points at something that exists.
import type { VatClient, VatPeriod, VatWorkbookStore } from '../store/records.ts';

export type WorkspaceLocation =
  | null
  | { kind: 'overview'; clientId: string }
  | { kind: 'monthly'; clientId: string; periodId: string }
  | { kind: 'annual'; clientId: string }
  | { kind: 'sars-account'; clientId: string };

export type NavigationAction =
  | { type: 'open-overview'; clientId: string }
  | { type: 'open-monthly'; clientId: string; periodId: string }
  | { type: 'open-annual'; clientId: string }
  | { type: 'open-sars-account'; clientId: string }
  | { type: 'back' };

export type ResolvedLocation =
  | { kind: 'overview'; client: VatClient }
  | { kind: 'monthly'; client: VatClient; period: VatPeriod }
  | { kind: 'annual'; client: VatClient }
  | { kind: 'sars-account'; client: VatClient };

export const openOverview = (clientId: string): NavigationAction => ({ type: 'open-overview', clientId });
export const openMonthly = (clientId: string, periodId: string): NavigationAction => ({ type: 'open-monthly', clientId, periodId });
export const openAnnual = (clientId: string): NavigationAction => ({ type: 'open-annual', clientId });
export const openSarsAccount = (clientId: string): NavigationAction => ({ type: 'open-sars-account', clientId });
export const goBack = (): NavigationAction => ({ type: 'back' });

export function navigationReducer(location: WorkspaceLocation, action: NavigationAction): WorkspaceLocation {
  switch (action.type) {
    case 'open-overview':
      return { kind: 'overview', clientId: action.clientId };
    case 'open-monthly':
      return { kind: 'monthly', clientId: action.clientId, periodId: action.periodId };
    case 'open-annual':
      return { kind: 'annual', clientId: action.clientId };
    case 'open-sars-account':
      return { kind: 'sars-account', clientId: action.clientId };
    case 'back':
      return location === null ? null : { kind: 'overview', clientId: location.clientId };
  }
}

/** Null when the location is null or its client (or, for a monthly location, its period) no longer exists. */
export function resolveNavigation(store: VatWorkbookStore, location: WorkspaceLocation): ResolvedLocation | null {
  if (location === null) return null;
  const client = store.clients.find((candidate) => candidate.id === location.clientId);
  if (!client) return null;
  if (location.kind === 'monthly') {
    const period = client.periods.find((candidate) => candidate.id === location.periodId);
    return period ? { kind: 'monthly', client, period } : null;
  }
  return { kind: location.kind, client };
}
