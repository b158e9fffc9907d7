// @vitest-environment jsdom
// The tanks page inside the real document provider, over a company kept in the page's
// local storage (the store the page uses outside the desktop shell).
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { DocumentProvider } from '../../providers/DocumentProvider.tsx';
import { createWorkspace, documentStorageKey, WORKSPACE_STORAGE_KEY } from '../../lib/model/workspace.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { TanksPage } from './TanksPage.tsx';
import { tankFixture, withWeek10 } from './testing/tankFixture.ts';
import { loadSelectList } from '../../components/SelectField.tsx';

let entityId = '';

function openCompany(doc: DieselDocument) {
  const workspace = createWorkspace('2026-04-02T08:00:00.000Z');
  entityId = workspace.activeEntityId;
  workspace.entities[0]!.name = doc.business.name;
  localStorage.setItem(WORKSPACE_STORAGE_KEY, JSON.stringify(workspace));
  localStorage.setItem(documentStorageKey(entityId), JSON.stringify(doc));
  render(
    <DocumentProvider>
      <TanksPage />
    </DocumentProvider>,
  );
  // The provider loads its store modules lazily; on a busy machine that can take seconds.
  return screen.findByText('Diesel tanks', {}, { timeout: 30_000 });
}

// Saves run on the session's queue; wait for the stored document, however busy the machine.
const until = (check: () => void) => waitFor(check, { timeout: 30_000 });
const stored = (): DieselDocument => JSON.parse(localStorage.getItem(documentStorageKey(entityId))!);

// Figures group thousands with a no-break space; the cases below write a plain one.
const plain = (text: string | null | undefined) => (text ?? '').replace(/\u00a0/g, ' ');
const register = () => screen.getByRole('table');
const row = (code: string) => within(register()).getByRole('cell', { name: code }).closest('tr')!;
const cells = (code: string) => Array.from(row(code).querySelectorAll('td')).map((td) => plain(td.textContent));
const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });

beforeEach(() => localStorage.clear());
afterEach(cleanup);

// The fields' open lists are fetched before any is drawn: a list a test opens is there at once.
beforeAll(() => loadSelectList());

describe('tank register', () => {
  it('lists tanks in natural code order with their opening dips', async () => {
    await openCompany(tankFixture());
    const codes = within(register()).getAllByRole('row').slice(1).map((r) => r.querySelector('td')?.textContent);
    expect(codes).toEqual(['TA1', 'TA7', 'TA10']);
    expect(cells('TA10').slice(0, 6)).toEqual(['TA10', 'North pump tank', 'n/a', '8 000 L', '4 000 L', 'Active']);
    expect(within(row('TA1')).getByRole('button', { name: 'Deactivate TA1' }).title).toBe('Deactivate (tank stays in history)');
    expect(within(row('TA7')).getByRole('button', { name: 'Deactivate TA7' }).title).toBe('Deactivate tank');
  });

  it('offers the next code TA11 after TA1, ta7 and TA10, and TA1 on an empty register', async () => {
    await openCompany(tankFixture());
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    expect(screen.getByRole('form', { name: 'New tank' }).textContent).toContain('Code TA11 (assigned on save)');
    cleanup();
    localStorage.clear();
    await openCompany({ ...tankFixture(), tanks: [], accounts: [], movements: [] });
    expect(screen.getByText('No tanks yet. Add the first storage tank above.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    expect(screen.getByRole('form', { name: 'New tank' }).textContent).toContain('Code TA1 (assigned on save)');
  });

  it('clamps a capacity typed in millilitres to 10 000 000 while typing and keeps an emptied field empty', async () => {
    await openCompany(tankFixture());
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    type('Capacity (L)', '20000000');
    expect(field('Capacity (L)').value).toBe('10000000');
    type('Current dip (L)', '-5');
    expect(field('Current dip (L)').value).toBe('0');
    type('Capacity (L)', '');
    expect(field('Capacity (L)').value).toBe('');
  });

  const opening = (litresMl: number) => ({ litresMl, memo: 'Opening dip for TA11', sourceAccountId: 'acc-unexplained', status: 'posted', type: 'opening' });
  it.each([
    { capacity: '5000', dip: '0', opening: null, shown: '0 L', litres: 5000 },
    { capacity: '5000', dip: '1200', opening: opening(1_200_000), shown: '1 200 L', litres: 5000 },
    { capacity: '12 850,00', dip: '1 200,5', opening: opening(1_200_500), shown: '1 200,5 L', litres: 12850 },
  ])('adds a tank of $capacity L with a dip of $dip L', async ({ capacity, dip, opening, shown, litres }) => {
    await openCompany(tankFixture());
    const before = stored().movements.length;
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    expect(document.activeElement).toBe(field('Tank name'));
    type('Tank name', '  Dam tank ');
    type('Location', 'Dam wall');
    type('Capacity (L)', capacity);
    type('Current dip (L)', dip);
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    await until(() => expect(stored().tanks.map((t) => t.code)).toContain('TA11'));
    const doc = stored();
    const tank = doc.tanks.find((t) => t.code === 'TA11')!;
    expect(tank).toMatchObject({ name: 'Dam tank', location: 'Dam wall', capacityLitres: litres, active: true, accountId: `acc-${tank.id}` });
    expect(doc.accounts.find((a) => a.id === tank.accountId)).toMatchObject({ kind: 'tank', label: 'Dam tank', entityId: tank.id });
    const openings = doc.movements.filter((m) => m.destinationAccountId === tank.accountId);
    if (opening) expect(openings).toEqual([expect.objectContaining({ ...opening, id: `m-open-${tank.id}` })]);
    else expect(openings).toEqual([]);
    expect(doc.movements.length).toBe(before + (opening ? 1 : 0));
    expect(screen.queryByRole('form', { name: 'New tank' })).toBeNull();
    expect(cells('TA11')[4]).toBe(shown);
  });

  it('refuses an invalid new tank and writes nothing', async () => {
    await openCompany(tankFixture());
    const before = localStorage.getItem(documentStorageKey(entityId));
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    type('Capacity (L)', '1000');
    type('Current dip (L)', '1500');
    fireEvent.click(screen.getByRole('button', { name: 'Add tank' }));
    expect(within(screen.getByRole('alert')).getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      'Tank name is required.',
      'Current dip cannot exceed tank capacity.',
    ]);
    expect(localStorage.getItem(documentStorageKey(entityId))).toBe(before);
  });

  it('refuses a capacity of 3 500 L below the 4 000 L opening dip, then saves a sound edit', async () => {
    await openCompany(tankFixture());
    fireEvent.click(within(row('TA10')).getByRole('button', { name: 'Edit TA10' }));
    expect(screen.getByRole('heading', { name: 'Edit TA10' })).toBeTruthy();
    type('Capacity (L)', '3500');
    const before = localStorage.getItem(documentStorageKey(entityId));
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(screen.getByRole('alert').textContent).toBe('Capacity cannot be below the recorded opening dip.');
    expect(localStorage.getItem(documentStorageKey(entityId))).toBe(before);
    type('Name', 'North pump');
    type('Capacity (L)', '9000');
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await until(() => expect(stored().tanks.find((t) => t.code === 'TA10')?.capacityLitres).toBe(9000));
    expect(stored().accounts.find((a) => a.id === 'acc-tank-ta10')?.label).toBe('North pump');
    expect(screen.queryByRole('heading', { name: 'Edit TA10' })).toBeNull();
  });

  it('deactivates and reactivates a tank with its account, deleting nothing', async () => {
    await openCompany(tankFixture());
    fireEvent.click(within(row('TA7')).getByRole('button', { name: 'Deactivate TA7' }));
    await until(() => expect(stored().tanks.find((t) => t.code === 'TA7')?.active).toBe(false));
    expect(stored().accounts.find((a) => a.id === 'acc-tank-ta7')?.active).toBe(false);
    expect(cells('TA7')[5]).toBe('Inactive');
    fireEvent.click(within(row('TA7')).getByRole('button', { name: 'Reactivate TA7' }));
    await until(() => expect(stored().accounts.find((a) => a.id === 'acc-tank-ta7')?.active).toBe(true));
    expect(stored().tanks).toHaveLength(3);
  });
});

describe('tank reconciliation view', () => {
  it('shows the position, the shortage week and the history of a reversed purchase', async () => {
    await openCompany(withWeek10(tankFixture(), { physical: 1600, accepted: 1600 }, [{ litres: 100, direction: 'out', id: 'mv-var' }]));
    fireEvent.click(within(row('TA1')).getByRole('button', { name: 'Tank recon TA1' }));
    expect(screen.getByRole('heading', { name: 'Tank reconciliation' })).toBeTruthy();
    expect(screen.getByText('TA1: Main tank')).toBeTruthy();
    const tile = (label: string) => plain(screen.getByText(label).parentElement!.textContent);
    expect(tile('Current reconciled ledger balance')).toBe('Current reconciled ledger balance1 600 L');
    expect(tile('Latest accepted physical dip')).toBe('Latest accepted physical dip1 600 L8 March 2026 · 2026-W10');
    expect(tile('Total effective inflows')).toBe('Total effective inflows2 000 LVoided originals and reversals excluded');
    expect(tile('Total effective outflows')).toBe('Total effective outflows400 LVoided originals and reversals excluded');
    expect(screen.getByText('2026-W10 records 100 L as an unexplained shortage excluded from the claim.')).toBeTruthy();

    const week = screen.getByRole('combobox', { name: 'Weekly reconciliation' });
    expect(week.textContent).toBe('2026-W10 · Shortage recorded');
    const figures = within(screen.getByRole('table', { name: 'Reconciliation of 2026-W10' }));
    const figure = (label: string) => figures.getByRole('rowheader', { name: label }).nextElementSibling?.textContent ?? '';
    expect(plain(figure('Expected closing before unexplained adjustment'))).toBe('1 700 L');
    expect(plain(figure('Signed raw variance (physical − expected)'))).toBe('-100 L');
    expect(plain(figure('Unexplained shortage excluded from claim'))).toBe('100 L');
    expect(screen.getByText('Posted adjustment: tank → unexplained variance (100 L).')).toBeTruthy();

    const history = within(screen.getByRole('table', { name: 'Movement history' }));
    const voided = history.getAllByRole('row').find((r) => r.getAttribute('data-movement-id') === 'mv-purchase-500')!;
    const reversal = history.getAllByRole('row').find((r) => r.getAttribute('data-movement-id') === 'mv-purchase-500-rev')!;
    expect(Array.from(voided.querySelectorAll('td')).map((td) => plain(td.textContent))).toEqual([
      '4 March 2026',
      'Purchase inDuplicate invoice',
      'Supplier',
      '500 L',
      '—',
      '2 200 L',
      'Purchase purchase-500',
      'Voided original · reversed by mv-purchase-500-rev',
    ]);
    expect(voided.getAttribute('data-status')).toBe('voided');
    expect(Array.from(reversal.querySelectorAll('td')).map((td) => plain(td.textContent)).slice(3, 6)).toEqual(['—', '500 L', '1 700 L']);

    fireEvent.click(screen.getByRole('button', { name: 'Back to tanks' }));
    expect(screen.getByText('Diesel tanks')).toBeTruthy();
  });

  it('switches between weeks with the select field', async () => {
    const doc = withWeek10(tankFixture(), { physical: 1700, accepted: 1700 });
    doc.tankWeeks.push({ ...doc.tankWeeks[0]!, id: 'tw-w11', isoWeek: '2026-W11', weekStart: '2026-03-09', weekEnd: '2026-03-15', physicalClosingMl: null, acceptedClosingMl: null });
    await openCompany(doc);
    fireEvent.click(within(row('TA1')).getByRole('button', { name: 'Tank recon TA1' }));
    const week = screen.getByRole('combobox', { name: 'Weekly reconciliation' });
    expect(week.textContent).toBe('2026-W11 · Awaiting dip');
    expect(screen.getByText('9 March 2026 to 15 March 2026')).toBeTruthy();
    fireEvent.keyDown(week, { key: 'ArrowDown' });
    fireEvent.keyDown(week, { key: 'ArrowDown' });
    fireEvent.keyDown(week, { key: 'Enter' });
    expect(week.textContent).toBe('2026-W10 · Balanced');
    expect(screen.getByText('No variance adjustment is currently posted for this week.')).toBeTruthy();
    expect(screen.getByText('2 March 2026 to 8 March 2026')).toBeTruthy();
  });

  it('reads a tank without weeks or movements', async () => {
    await openCompany(tankFixture());
    fireEvent.click(within(row('TA7')).getByRole('button', { name: 'Tank recon TA7' }));
    expect(screen.getByText('No weekly reconciliation has been created for this tank yet.')).toBeTruthy();
    expect(screen.getByText('No movements yet for this tank.')).toBeTruthy();
    expect(screen.getByText('No current reconciliation warning.')).toBeTruthy();
    expect(screen.getByText('Location not recorded')).toBeTruthy();
  });
});
