import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { RegisterPicker, type RegisterPickerTexts } from './RegisterPicker.tsx';
import { useCompanyActions, type CompanyActionsOptions } from './useCompanyActions.ts';

afterEach(cleanup);

const texts: RegisterPickerTexts = {
  product: 'Tolvar Tools',
  tool: 'Assetdesk',
  create: 'Create new register',
  alertTitle: 'Could not continue',
  section: 'Registers',
  sectionLabel: 'Client registers',
  opening: 'Opening…',
  remove: 'Remove register',
  removeName: (name) => `Remove ${name}`,
  emptySlot: 'Empty register slot',
  emptyTitle: 'No registers found',
  emptyText: 'Create your first register to get started.',
  foot: 'Your data stays on your device.',
};

interface Register {
  id: string;
  name: string;
}

// A picker screen as a program builds one: the list, a create form with one name
// field, and a removal confirmation.
function Screen({ registers, options }: { registers: Register[]; options: Partial<CompanyActionsOptions<Register, string>> }) {
  const actions = useCompanyActions<Register, string>({
    create: async () => {},
    remove: async () => {},
    emptyDraft: '',
    ...options,
  });
  return (
    <RegisterPicker
      texts={texts}
      mark={null}
      greeting={{ headline: 'Your registers', line: 'Select a client register to open.' }}
      headlineId="picker-title"
      entries={registers.map((r) => ({ ...r, summary: `${r.id} summary` }))}
      slots={5}
      canCreate={registers.length < 6}
      createDisabled={false}
      onCreate={actions.showForm}
      capacity="6/6"
      alert={actions.openError}
      form={
        actions.formOpen && (
          <>
            <input aria-label="Company name" value={actions.draft} onChange={(e) => actions.setDraft(e.target.value)} />
            {actions.createError && <p role="note">{actions.createError}</p>}
            <button type="button" disabled={actions.creating} onClick={actions.create}>
              Create register
            </button>
            <button type="button" onClick={actions.hideForm}>
              Cancel
            </button>
          </>
        )
      }
      emptyAction={
        <button type="button" onClick={actions.showForm}>
          Create your first register
        </button>
      }
      openingId={actions.openingId}
      openDisabled={false}
      onOpen={(id) => void actions.open(id)}
      canRemove
      removeDisabled={actions.removing}
      onRemove={(entry) => actions.askRemove(registers.find((r) => r.id === entry.id)!)}
    >
      {actions.toRemove && (
        <div role="dialog" aria-label="Remove register">
          <p>{actions.toRemove.name}</p>
          {actions.removeError && <p role="note">{actions.removeError}</p>}
          <button type="button" disabled={actions.removing} onClick={actions.confirmRemove}>
            Remove
          </button>
          <button type="button" onClick={actions.cancelRemove}>
            Keep
          </button>
        </div>
      )}
    </RegisterPicker>
  );
}

const abc = { id: 'abc', name: 'ABC Trading' };
const xyz = { id: 'xyz', name: 'XYZ Farming' };

function deferred() {
  let settle!: { resolve(): void; reject(e: unknown): void };
  const promise = new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

describe('RegisterPicker', () => {
  it('numbers the entries and fills the slots with placeholders', () => {
    render(<Screen registers={[abc, xyz]} options={{}} />);
    const rows = within(screen.getByRole('region', { name: 'Client registers' })).getAllByRole('listitem', { hidden: true });
    expect(rows.map((r) => r.textContent)).toEqual([
      '01ABC Tradingabc summary→',
      '02XYZ Farmingxyz summary→',
      '03Empty register slot',
      '04Empty register slot',
      '05Empty register slot',
    ]);
    expect(screen.getByRole('button', { name: 'Remove XYZ Farming' }).title).toBe('Remove register');
    expect(screen.getByRole('heading', { level: 1 }).id).toBe('picker-title');
  });

  it('shows the empty state with its action instead of a list', () => {
    render(<Screen registers={[]} options={{}} />);
    expect(screen.getByRole('heading', { name: 'No registers found' })).toBeTruthy();
    expect(screen.queryByRole('list')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Create your first register' }));
    expect(screen.getByRole('textbox', { name: 'Company name' })).toBeTruthy();
  });

  it('shows the capacity instead of the create action when nothing more can be created', () => {
    const six = Array.from({ length: 6 }, (_, i) => ({ id: `r${i}`, name: `Client ${i}` }));
    render(<Screen registers={six} options={{}} />);
    expect(screen.queryByRole('button', { name: 'Create new register' })).toBeNull();
    expect(screen.getByText('6/6')).toBeTruthy();
    expect(screen.queryByText('Empty register slot')).toBeNull();
  });
});

describe('useCompanyActions', () => {
  it('marks the entry opening and locks the list until the open ends; a failure becomes the alert', async () => {
    const opening = deferred();
    const onOpened = vi.fn();
    render(<Screen registers={[abc, xyz]} options={{ open: () => opening.promise, onOpened }} />);
    fireEvent.click(screen.getByRole('button', { name: 'ABC Trading' }));
    expect(screen.getByRole('button', { name: 'ABC Trading' }).getAttribute('aria-busy')).toBe('true');
    expect(screen.getByText('Opening…')).toBeTruthy();
    expect((screen.getByRole('button', { name: 'XYZ Farming' }) as HTMLButtonElement).disabled).toBe(true);
    expect((screen.getByRole('button', { name: 'Remove ABC Trading' }) as HTMLButtonElement).disabled).toBe(true);
    await act(async () => opening.reject({ code: 'x', message: 'Company profile not found.' }));
    expect(screen.getByRole('alert').textContent).toBe('Could not continue Company profile not found.');
    expect(screen.queryByText('Opening…')).toBeNull();
    expect((screen.getByRole('button', { name: 'XYZ Farming' }) as HTMLButtonElement).disabled).toBe(false);
    expect(onOpened).not.toHaveBeenCalled();
  });

  it('keeps the form and its draft after a failed create, and closes it with an empty draft after a good one', async () => {
    const created: string[] = [];
    let fail = true;
    const onCreated = vi.fn();
    const create = async (draft: string) => {
      if (fail) throw 'Cannot write temp file: disk full';
      created.push(draft);
    };
    render(<Screen registers={[abc]} options={{ create, onCreated }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Create new register' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Company name' }), { target: { value: 'New Co' } });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create register' })));
    expect(screen.getByRole('note').textContent).toBe('Cannot write temp file: disk full');
    expect((screen.getByRole('textbox', { name: 'Company name' }) as HTMLInputElement).value).toBe('New Co');
    fail = false;
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Create register' })));
    expect(created).toEqual(['New Co']);
    expect(onCreated).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('textbox', { name: 'Company name' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Create new register' }));
    expect((screen.getByRole('textbox', { name: 'Company name' }) as HTMLInputElement).value).toBe('');
    expect(screen.queryByRole('note')).toBeNull();
  });

  it('ignores a cancel while removing, shows a failed removal in its own words and clears it on the next ask', async () => {
    const removing = deferred();
    const removed: string[] = [];
    const remove = (r: Register) => (removed.push(r.id), removing.promise);
    render(<Screen registers={[abc, xyz]} options={{ remove, removeFailureText: (t) => (t.includes('aborted') ? 'Archive not saved.' : t) }} />);
    fireEvent.click(screen.getByRole('button', { name: 'Remove XYZ Farming' }));
    const dialog = screen.getByRole('dialog', { name: 'Remove register' });
    expect(dialog.textContent).toContain('XYZ Farming');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Keep' }));
    expect(screen.getByRole('dialog', { name: 'Remove register' })).toBeTruthy();
    await act(async () => removing.reject('Deletion aborted by the user'));
    expect(removed).toEqual(['xyz']);
    expect(screen.getByRole('note').textContent).toBe('Archive not saved.');
    fireEvent.click(screen.getByRole('button', { name: 'Keep' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Remove ABC Trading' }));
    expect(screen.queryByRole('note')).toBeNull();
  });
});
