// The year-end snapshot of the active company for the chosen date: asked again
// whenever the company, the date, the desktop flag or the register's leases change;
// a reply overtaken by a newer request, or arriving after the page has gone, is dropped.
import { useEffect, useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { call } from '../commands.ts';
import type { LeaseRegisterEntry, PortfolioReportingSnapshot } from '../records.ts';

export interface SnapshotState {
  snapshot: PortfolioReportingSnapshot | null;
  error: string | null;
  loading: boolean;
}

export function useReportingSnapshot(companyId: string | null, reportingDate: string, isDesktop: boolean, leases: readonly LeaseRegisterEntry[]): SnapshotState {
  const [state, setState] = useState<SnapshotState>({ snapshot: null, error: null, loading: false });
  useEffect(() => {
    if (!companyId || !reportingDate || !isDesktop) {
      setState({ snapshot: null, error: null, loading: false });
      return;
    }
    let current = true;
    setState((s) => ({ ...s, loading: true, error: null }));
    call('generate_consolidated_disclosure', { request: { companyId, reportingDate } }).then(
      (snapshot) => current && setState({ snapshot, error: null, loading: false }),
      (error: unknown) => current && setState({ snapshot: null, error: errorText(error), loading: false }),
    );
    return () => {
      current = false;
    };
  }, [companyId, reportingDate, isDesktop, leases]);
  return state;
}
