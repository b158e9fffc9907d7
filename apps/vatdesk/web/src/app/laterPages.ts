// The pages a client's workspace opens from its overview, each loaded on first use: the
// start page is drawn without the period, annual or statement screens in its script.
import { lazy } from 'react';

const monthlyModule = () => import('../monthly/MonthlyPage.tsx');
const annualModule = () => import('../annual/AnnualPage.tsx');
const sarsAccountModule = () => import('../sarsAccount/SarsAccountPage.tsx');

export const MonthlyPage = lazy(() => monthlyModule().then((m) => ({ default: m.MonthlyPage })));
export const AnnualPage = lazy(() => annualModule().then((m) => ({ default: m.AnnualPage })));
export const SarsAccountPage = lazy(() => sarsAccountModule().then((m) => ({ default: m.SarsAccountPage })));

let loading: Promise<unknown> | null = null;

// Fetches the three pages ahead of their first use, once. A failed fetch is left for the
// page's own load to show.
export function loadLaterPages(): void {
  if (loading) return;
  loading = Promise.all([monthlyModule(), annualModule(), sarsAccountModule()]).catch(() => undefined);
}
