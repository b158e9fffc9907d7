// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { BAKKIE_ACCOUNT, claimFixture, weekSheet, withIssue } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import type { DieselDocument } from '../../lib/model/document.ts';
import { AssetRegisterScreen } from './AssetRegisterScreen.tsx';
import type { NavigateOptions } from './RegisterDisplay.tsx';
import { loadSelectList } from '../../components/SelectField.tsx';

afterEach(cleanup);
let answer = true;
beforeEach(() => {
  answer = true;
  vi.spyOn(window, 'confirm').mockImplementation(() => answer);
});

const visits: [string, NavigateOptions | undefined][] = [];
function Screen() {
  const [selected, setSelected] = useState<string | null>(null);
  return <AssetRegisterScreen selectedAssetId={selected} onSelectedAssetIdChange={setSelected} navigate={(page, options) => visits.push([page, options])} />;
}

function company(locked: boolean): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'bk-1', litresMl: 40_000, account: BAKKIE_ACCOUNT, activityCode: 'TOWN', date: '2026-03-04' });
  doc = withIssue(doc, { id: 'tr-feb', litresMl: 25_000, date: '2026-02-20', meterReading: 800 });
  doc = withIssue(doc, { id: 'tr-mar', litresMl: 35_000, date: '2026-03-05', meterReading: 812 });
  doc = { ...doc, assets: [...doc.assets, { ...doc.assets[0], id: 'asset-tr07', code: 'tr07', name: 'Old Massey', accountId: 'acc-asset-tr07' }] };
  return locked ? { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) } : doc;
}

const type = (label: string, text: string) => fireEvent.change(screen.getByLabelText(label), { target: { value: text } });
const openRow = (code: string) => fireEvent.click(screen.getByText(code, { selector: 'td' }));

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('asset register', () => {
  it('adds the next tractor code, refuses a zero capacity and opens the new machine', async () => {
    const page = await renderWithDocument(<Screen />, company(false));
    fireEvent.click(screen.getByRole('button', { name: 'Add asset' }));
    type('Name', 'Landini 6860');
    type('Tank capacity (optional)', '0');
    fireEvent.click(screen.getByRole('button', { name: 'Save asset' }));
    expect(screen.getByRole('alert').textContent).toBe('Capacity must be a positive number of litres.');
    expect(page.store().doc.assets).toHaveLength(3);
    type('Tank capacity (optional)', '180');
    fireEvent.click(screen.getByRole('button', { name: 'Save asset' }));
    await waitFor(() => expect(page.store().doc.assets).toHaveLength(4));
    expect(page.store().doc.assets[3]).toMatchObject({ code: 'TR08', tankCapacityLitres: 180, defaultUsage: 'eligible' });
    expect(screen.getByRole('status').textContent).toBe('Added TR08 with Dedicated qualifying farming use — suggest 100% as its register default.');
    expect(screen.getByRole('heading', { name: 'Landini 6860' })).toBeTruthy();
  });

  it('shows a machine\'s trend weekly for the period and monthly for all history', async () => {
    await renderWithDocument(<Screen />, company(false));
    openRow('TR01');
    expect(screen.getByRole('heading', { name: 'Weekly litres trend' })).toBeTruthy();
    expect(screen.getByRole('img', { name: /^TR01 issued litres trend\. / }).getAttribute('aria-label')).toBe('TR01 issued litres trend. 2026-W10: 35 L');
    fireEvent.click(screen.getByRole('button', { name: 'All history' }));
    expect(screen.getByRole('heading', { name: 'Monthly litres trend' })).toBeTruthy();
    expect(screen.getByRole('img', { name: /^TR01 issued/ }).getAttribute('aria-label')).toBe('TR01 issued litres trend. 2026-02: 25 L; 2026-03: 35 L');
    expect(screen.getByRole('img', { name: /^Meter reading trend/ }).getAttribute('aria-label')).toBe('Meter reading trend. 2026-02-20: 800; 2026-03-05: 812');
    fireEvent.click(within(screen.getByText('Activity breakdown').closest('table')!).getByRole('button', { name: 'Open activity' }));
    expect(visits.at(-1)).toEqual(['activities', { activityId: 'act-plough' }]);
  });

  it('guards the bakkie\'s treatment by the locked period, and asks once it is unlocked', async () => {
    const locked = await renderWithDocument(<Screen />, company(true));
    openRow('BK01');
    fireEvent.click(screen.getByRole('button', { name: 'Edit asset' }));
    fireEvent.click(screen.getByRole('combobox', { name: 'Usual diesel treatment' }));
    fireEvent.click(screen.getByRole('option', { name: 'Dedicated qualifying farming use — suggest 100%' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save asset' }));
    expect(screen.getByRole('alert').textContent).toBe('Classification cannot change while affected period 2026-03 is locked. Unlock through Exceptions / close first.');
    expect(locked.store().doc.assets.find((a) => a.code === 'BK01')!.defaultUsage).toBe('mixed');
    cleanup();

    const open = await renderWithDocument(<Screen />, company(false));
    openRow('BK01');
    fireEvent.click(screen.getByRole('button', { name: 'Edit asset' }));
    fireEvent.click(screen.getByRole('combobox', { name: 'Usual diesel treatment' }));
    fireEvent.click(screen.getByRole('option', { name: 'Dedicated qualifying farming use — suggest 100%' }));
    answer = false;
    fireEvent.click(screen.getByRole('button', { name: 'Save asset' }));
    expect(window.confirm).toHaveBeenLastCalledWith(
      'Changing type or usual use can make 0 selected-period reviewed issues, eligibility sign-off and VAT201 review stale. Existing review history will be preserved. Continue?');
    expect(open.store().doc.assets.find((a) => a.code === 'BK01')!.defaultUsage).toBe('mixed');
    answer = true;
    fireEvent.click(screen.getByRole('button', { name: 'Save asset' }));
    await waitFor(() => expect(open.store().doc.assets.find((a) => a.code === 'BK01')!.defaultUsage).toBe('eligible'));
    expect(screen.getByRole('status').textContent).toBe('Asset updated. Existing fingerprints now determine which reviews and sign-offs are stale.');
  });

  it('refuses to deactivate a machine on an unposted capture row', async () => {
    const doc = company(false);
    const row = { ...doc.captureRows[0], id: 'draft', sheetId: 'sheet-w14', assetCode: 'BK01' };
    const page = await renderWithDocument(<Screen />, { ...doc, sheets: [...doc.sheets, weekSheet('sheet-w14', '2026-W14', '2026-03-30', '2026-04-05', 'InField')], captureRows: [...doc.captureRows, row] });
    openRow('BK01');
    fireEvent.click(screen.getByRole('button', { name: 'Deactivate' }));
    expect(screen.getByRole('alert').textContent).toBe('BK01 is used in an unposted capture row. Correct or post that row before deactivating the asset.');
    expect(page.store().doc.assets.find((a) => a.code === 'BK01')!.active).toBe(true);
  });
});
