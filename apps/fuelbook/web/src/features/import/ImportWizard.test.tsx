// @vitest-environment jsdom
// The review wizard inside the real document provider (local storage, as in a plain
// browser page) over a company whose returned sheet was just imported: fields are
// confirmed and corrected, the paper total typed in, and the draft accepted; the stored
// document is read back.
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { renderWithDocument, type PageHarness } from '../../lib/claim/testing/pageHarness.tsx';
import {
  activeRunOf, applyImportRun, checkImportReviewGate, clearAcknowledgements, importRunsOf, type WeeklyPdfImport,
} from '../../lib/importDrafts/index.ts';
import { SHEET_ID, importFixture, importRun, pdfEvidence, rowReadings } from '../../lib/importDrafts/testing/importFixture.ts';
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { ImportWizard, type WizardStep } from './ImportWizard.tsx';

afterEach(cleanup);

// Row 1 read surely; row 2 with an asset the reader was unsure of; the close page unread.
function importedDocument(): DieselDocument {
  const result = applyImportRun(importFixture(), {
    sheetId: SHEET_ID,
    run: importRun('pdf-1'),
    evidence: pdfEvidence(),
    rowCandidates: [
      rowReadings(1, { date: '2026-03-03', assetCode: 'TR01', litres: 120, activityCode: 'PLOUGH' }),
      {
        rowNumber: 2,
        fields: {
          ...rowReadings(2, { date: '2026-03-04', litres: 80, activityCode: 'PLOUGH' }).fields,
          ...rowReadings(2, { assetCode: 'BK01' }, { suggestionStatus: 'review_required', confidence: 'medium', validationWarnings: ['Read as BK01 from a partial match — check it against the paper sheet.'] }).fields,
        },
      },
    ],
    closeCandidate: null,
    replacementConfirmed: false,
  });
  if (result.status !== 'applied') throw new Error(result.status);
  return result.doc;
}

// The capture screen's part: a grid edit writes the row and clears the sheet's acknowledgement.
function Host({ onAccepted }: { onAccepted: (message: string) => void }) {
  const { updateDoc } = useDocument();
  const [step, setStep] = useState<WizardStep>('rows');
  const [open, setOpen] = useState(true);
  const updateRow = (rowId: string, patch: Partial<CaptureRow>) =>
    updateDoc((d) => ({
      ...d,
      captureRows: d.captureRows.map((r) => (r.id === rowId ? { ...r, ...patch } : r)),
      weeklyPdfImports: clearAcknowledgements(importRunsOf(d), SHEET_ID),
    }));
  if (!open) return <p>Wizard closed</p>;
  return <ImportWizard sheetId={SHEET_ID} step={step} onStep={setStep} updateRow={updateRow} onClose={() => setOpen(false)} onAccepted={onAccepted} />;
}

const storedRun = (h: PageHarness): WeeklyPdfImport => activeRunOf(importRunsOf(h.saved()), SHEET_ID)!;
const until = (check: () => void) => waitFor(check, { timeout: 30_000 });
const status = () => screen.getByRole('status').textContent;

describe('the import review wizard', () => {
  it('walks a recognised draft from flagged rows to an accepted, postable draft', async () => {
    let accepted = '';
    const h = await renderWithDocument(<Host onAccepted={(m) => (accepted = m)} />, importedDocument());
    const dialog = screen.getByRole('dialog', { name: 'KARO-TA1-2026-W10' });
    expect(within(dialog).getByText(/Every cell is editable and writes to the same capture grid\. 1 row is flagged/)).toBeTruthy();
    expect(within(dialog).getByText('Read as BK01 from a partial match — check it against the paper sheet.')).toBeTruthy();

    // A confirmation needs a reviewer; then one field is confirmed with the reviewer's name.
    fireEvent.change(screen.getByLabelText('Reviewer name or initials'), { target: { value: ' ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Review line by line' }));
    const review = screen.getByRole('region', { name: 'Handwriting field review' });
    expect(within(review).getByText('8 accepted suggestions still need field review. Grid edits count as human corrections and make the acknowledgement stale.')).toBeTruthy();
    fireEvent.change(within(review).getByLabelText('Imported field'), { target: { value: 'row:1:litres' } });
    fireEvent.click(within(review).getByRole('button', { name: 'Confirm value shown' }));
    expect(status()).toBe('Enter the reviewer name or initials before confirming a field.');
    fireEvent.change(screen.getByLabelText('Reviewer name or initials'), { target: { value: 'AB' } });
    fireEvent.click(within(review).getByRole('button', { name: 'Confirm value shown' }));
    expect(status()).toBe('Row 01 · Litres confirmed. This did not validate or post the sheet.');
    await until(() => expect(storedRun(h).rows[0].fields.litres).toMatchObject({ reviewState: 'confirmed', reviewedBy: 'AB' }));

    // The unsure asset is corrected in the grid, as South Africans type: the row takes TR01.
    const asset = screen.getByLabelText('Row 02 Asset');
    fireEvent.change(asset, { target: { value: 'tr01' } });
    fireEvent.blur(asset);
    await until(() => expect(h.saved().captureRows.find((r) => r.rowNumber === 2)!.assetCode).toBe('TR01'));
    const litres = screen.getByLabelText('Row 02 Litres');
    fireEvent.change(litres, { target: { value: '80,5' } });
    fireEvent.keyDown(litres, { key: 'Enter' });
    await until(() => expect(h.saved().captureRows.find((r) => r.rowNumber === 2)!.litres).toBe(80.5));

    // The accept step is held back until the paper total is known.
    fireEvent.click(screen.getByRole('button', { name: '4. Accept' }));
    expect(screen.getByText('The paper total has not been entered yet.', { exact: false })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Accept the confident readings' }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Go to Reconcile' }));
    expect(screen.getByLabelText('Paper sheet total').textContent).toBe('Unreadable');
    fireEvent.change(screen.getByLabelText('Paper total litres issued'), { target: { value: 'two hundred' } });
    fireEvent.click(screen.getByRole('button', { name: 'Record paper total' }));
    expect(status()).toBe("Enter the paper 'total litres issued' from the sheet's close block as a number.");
    fireEvent.change(screen.getByLabelText('Paper total litres issued'), { target: { value: '200,5' } });
    fireEvent.click(screen.getByRole('button', { name: 'Record paper total' }));
    expect(status()).toMatch(/^Paper issued total recorded as 200,5 L \(human-entered from the close block\)\. It remains evidence-only\.$/);
    expect(screen.getByText('The captured rows reconcile to the paper.')).toBeTruthy();
    await until(() => expect(storedRun(h).close.fields.paperIssuedLitres).toMatchObject({ reviewState: 'corrected', acceptedValue: 200.5, reviewedBy: 'AB' }));

    // Accepting: the acknowledgement must be ticked; the flagged asset reading stays for the reviewer.
    fireEvent.click(screen.getByRole('button', { name: 'Continue to Accept' }));
    expect(screen.getByText(/Paper 200,5 L · captured 200,5 L — reconciles\./)).toBeTruthy();
    const acceptButton = screen.getByRole('button', { name: 'Accept the confident readings' });
    expect(acceptButton.hasAttribute('disabled')).toBe(true);
    fireEvent.click(screen.getByLabelText(/^Before you accept these rows\. This import reads the sheet automatically\./));
    fireEvent.click(acceptButton);
    expect(status()).toBe('Accepted 6 readings. 1 cell the reader was unsure about stays for you — check it against the paper sheet, then accept.');
    const flagged = screen.getByRole('group', { name: 'Flagged readings' });
    expect(within(flagged).getByText(/One reading is flagged\./)).toBeTruthy();
    fireEvent.click(within(flagged).getByRole('button', { name: 'Accept the flagged reading' }));
    expect(status()).toBe('Tick the attestation first.');
    fireEvent.click(within(flagged).getByLabelText('I checked every flagged cell against the signed paper sheet.'));
    fireEvent.click(within(flagged).getByRole('button', { name: 'Accept the flagged reading' }));
    expect(status()).toBe('Accepted 1 flagged reading on your attestation, recorded against AB. Any blank cells still need a value before posting.');
    await until(() => expect(storedRun(h).rows[1].fields.assetCode).toMatchObject({ reviewState: 'confirmed', bulkAttested: true }));

    // Nothing is left unsure: accepting records the acknowledgement and closes the wizard.
    fireEvent.click(screen.getByLabelText(/^Before you accept these rows\./));
    fireEvent.click(screen.getByRole('button', { name: 'Accept the confident readings' }));
    await screen.findByText('Wizard closed');
    expect(accepted).toBe('Accepted 0 readings and recorded the acknowledgement. The draft may proceed to the normal Validate → Post gate; nothing was posted.');
    await until(() => expect(storedRun(h).acknowledgement).toMatchObject({ reviewer: 'AB' }));
    const saved = h.saved();
    const sheet = saved.sheets.find((s) => s.id === SHEET_ID)!;
    expect(checkImportReviewGate(SHEET_ID, saved.captureRows, importRunsOf(saved), sheet.closeBlock)).toMatchObject({ ok: true, reviewRequired: true });
    expect(storedRun(h).rows[1].fields.assetCode).toMatchObject({ reviewState: 'corrected', acceptedValue: 'TR01' });
    expect(saved.movements.filter((m) => m.type === 'tank_issue')).toHaveLength(0);
  }, 120_000);

  it('corrects a close-page value and refuses a signature that is neither yes nor no', async () => {
    const doc = importedDocument();
    const run = importRunsOf(doc)[0];
    run.close.fields.signaturePresent = { ...run.close.fields.signaturePresent!, confidence: 'medium', acceptedValue: false, reviewState: 'suggested', rawSuggestion: '' };
    const h = await renderWithDocument(<Host onAccepted={() => undefined} />, doc);
    fireEvent.click(screen.getByRole('button', { name: 'Review line by line' }));
    const review = screen.getByRole('region', { name: 'Handwriting field review' });
    fireEvent.change(within(review).getByLabelText('Imported field'), { target: { value: 'close:signaturePresent' } });
    const box = within(review).getByLabelText('Human-corrected close-page value') as HTMLInputElement;
    expect(box.value).toBe('No');
    fireEvent.change(box, { target: { value: 'maybe' } });
    fireEvent.click(within(review).getByRole('button', { name: 'Save correction' }));
    expect(status()).toBe('Enter Yes or No for signature presence.');
    fireEvent.change(box, { target: { value: 'PRESENT' } });
    fireEvent.click(within(review).getByRole('button', { name: 'Save correction' }));
    expect(status()).toBe('Close page · Signature appears present saved as a human correction. It remains evidence-only and did not change the tank ledger.');
    await until(() => expect(storedRun(h).close.fields.signaturePresent).toMatchObject({ reviewState: 'corrected', acceptedValue: true }));
    // The bulk scope names its exact count before confirming.
    fireEvent.click(within(review).getByRole('button', { name: 'Review safe bulk scope' }));
    expect(within(review).getByText(/^Confirm exactly 7 warning-free high-confidence suggestions\?/)).toBeTruthy();
    fireEvent.click(within(review).getByRole('button', { name: 'Confirm this scope' }));
    expect(status()).toBe('Confirmed 7 warning-free high-confidence suggestions. Safety-sensitive and uncertain fields remain for individual review; nothing was posted.');
    await until(() => expect(storedRun(h).rows[0].fields.date).toMatchObject({ reviewState: 'confirmed', reviewedBy: 'AB' }));
  }, 120_000);
});
