// @vitest-environment jsdom
// The onboarding wizard inside the real document provider, over a company kept in the
// page's local storage (the store the page uses outside the desktop shell).
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { createEmptyDocument, type DieselDocument } from '../../lib/model/document.ts';
import { createWorkspace, documentStorageKey, WORKSPACE_STORAGE_KEY } from '../../lib/model/workspace.ts';
import { DocumentProvider, useDocument } from '../../providers/DocumentProvider.tsx';
import { OnboardingWizard } from './OnboardingWizard.tsx';

let finished = 0;

// A change made elsewhere while the wizard is shown.
function ClearVat() {
  const { updateDoc } = useDocument();
  return (
    <button type="button" onClick={() => updateDoc((d) => ({ ...d, business: { ...d.business, vatNumber: '' } }))}>
      Clear the VAT number elsewhere
    </button>
  );
}

function openCompany(doc: DieselDocument) {
  const workspace = createWorkspace('2026-04-02T08:00:00.000Z');
  workspace.entities[0]!.name = doc.business.name;
  localStorage.setItem(WORKSPACE_STORAGE_KEY, JSON.stringify(workspace));
  localStorage.setItem(documentStorageKey(workspace.activeEntityId), JSON.stringify(doc));
  render(
    <DocumentProvider>
      <OnboardingWizard onFinished={() => (finished += 1)} />
      <ClearVat />
    </DocumentProvider>,
  );
  // The provider loads its store modules lazily; on a busy machine that can take seconds.
  return screen.findByRole('heading', { name: 'Hello. We would love to know more about you.' }, { timeout: 30_000 });
}

function company(change: Partial<DieselDocument> = {}): DieselDocument {
  const doc = createEmptyDocument('2026-04-02T08:00:00.000Z');
  return {
    ...doc,
    business: { ...doc.business, contactName: 'Thandi Mokoena', name: 'Mokoena Boerdery', vatNumber: '4123456789', dieselRefundRegistered: false },
    ...change,
  };
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

beforeEach(() => {
  localStorage.clear();
  finished = 0;
});
afterEach(cleanup);

describe('the onboarding wizard', () => {
  it('keeps "Next" on the tanks step disabled with one inactive tank only', async () => {
    await openCompany(company({
      tanks: [{ id: 'tank-old', code: 'TA1', name: 'Old tank', location: '', capacityLitres: 5000, accountId: 'acc-old', active: false }],
    }));
    // A stored name: the stored answer "No" is the registration shown.
    expect(screen.getByRole('radio', { name: 'No, not yet' }).getAttribute('aria-checked')).toBe('true');
    fireEvent.click(button('Next'));
    await screen.findByRole('heading', { name: 'Nice to meet you, Thandi. Where is the diesel stored?' });
    expect(screen.getByTestId('wizard-tanks').textContent).toContain('TA1: Old tank');
    expect(button('Next').disabled).toBe(true);
    expect(screen.queryByRole('form', { name: 'New tank' })).toBeNull();
    fireEvent.click(button('Add another tank'));
    expect(screen.getByRole('form', { name: 'New tank' })).toBeTruthy();
  });

  it('shows no registration answer for a company whose name is blank, whatever is stored', async () => {
    await openCompany(company({ business: { ...company().business, name: '  ', dieselRefundRegistered: false } }));
    expect(screen.getAllByRole('radio', { checked: true }).map((r) => r.textContent)).toEqual(['Agriculture / farmingOn-land farming, the main SARS diesel refund sector for farms.']);
  });

  it('holds "Open my logbook" back once the VAT number is cleared elsewhere', async () => {
    await openCompany(company({
      tanks: [{ id: 'tank-1', code: 'TA1', name: 'Main', location: '', capacityLitres: 5000, accountId: 'acc-1', active: true }],
    }));
    fireEvent.click(button('Next'));
    await screen.findByRole('heading', { name: /Where is the diesel stored\?/ });
    fireEvent.click(button('Next'));
    await screen.findByRole('heading', { name: 'What uses the diesel?' });
    fireEvent.click(button('Skip for now'));
    await screen.findByRole('heading', { name: 'You are set, Thandi.' });
    expect(button('Open my logbook').disabled).toBe(false);
    fireEvent.click(button('Clear the VAT number elsewhere'));
    await waitFor(() => expect(button('Open my logbook').disabled).toBe(true));
    expect(finished).toBe(0);
  });
});
