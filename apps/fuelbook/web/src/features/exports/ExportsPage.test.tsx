// @vitest-environment jsdom
// The Exports page against the real document provider, as in a plain browser page:
// the workbook and the JSON backup leave as downloads (recorded at the link's click),
// the export event, the lock and the restore land in the stored document.
import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { claimScenario } from '../../lib/claim/testing/claimScenario.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import type { DieselDocument } from '../../lib/model/document.ts';
import { ExportsPage } from './ExportsPage.tsx';
import { LOGBOOK_FILE_REFUSAL } from './jsonBackup.ts';

interface Download { name: string; blob: Blob }
let downloads: Download[] = [];
const blobs = new Map<string, Blob>();
let answers: boolean[] = [];
let questions: string[] = [];

beforeEach(() => {
  downloads = [];
  questions = [];
  answers = [];
  // jsdom has no object URLs and no navigation: the link's click is where a download starts.
  URL.createObjectURL = (blob: Blob) => {
    const url = `blob:test/${blobs.size}`;
    blobs.set(url, blob);
    return url;
  };
  URL.revokeObjectURL = () => undefined;
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    downloads.push({ name: this.download, blob: blobs.get(this.href)! });
  });
  vi.spyOn(window, 'confirm').mockImplementation((q?: string) => {
    questions.push(q ?? '');
    return answers.shift() ?? false;
  });
});
afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const unreviewed = (): DieselDocument => ({ ...claimScenario(), vat201ReviewEvents: [] });
function blobBytes(blob: Blob): Promise<Uint8Array> {
  return new Promise((resolve) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.readAsArrayBuffer(blob);
  });
}
const blobText = async (blob: Blob) => new TextDecoder().decode(await blobBytes(blob));
const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('Exports page', () => {
  it('exports the final workbook and records one final event', async () => {
    const page = await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, claimScenario());
    expect(screen.getByText('Final accountant workbook is ready')).toBeTruthy();
    const before = page.store().doc.claimSupportExportEvents.length;
    fireEvent.click(button('Export accountant evidence workbook'));
    await waitFor(() => expect(page.saved().claimSupportExportEvents).toHaveLength(before + 1));
    const event = page.saved().claimSupportExportEvents.at(-1)!;
    expect(event).toMatchObject({
      mode: 'final', periodId: 'period-2026-03', filename: 'Tolvar_Diesel_Evidence_Karoo_Boerdery_Pty_Ltd_2026_03.xlsx',
      summarySnapshot: expect.objectContaining({ reviewedEligibleIssueLitres: 1294.567, estimatedRefundAmount: 506.56 }),
    });
    expect(event.id).toBe(`claim-export-${event.exportedAt}-period-2026-03`);
    expect(Object.keys(event.summarySnapshot as object).sort()).toEqual([
      'allocatedIssueLitres', 'automaticallyEligibleIssueLitres', 'automaticallyNonEligibleIssueLitres', 'estimatedRefundAmount',
      'manuallyReviewedEligibleIssueLitres', 'manuallyReviewedNonEligibleIssueLitres', 'recordedKnownLossLitres', 'refundRate',
      'reviewedEligibleIssueLitres', 'reviewedNonEligibleIssueLitres', 'signedTankVarianceLitres', 'totalControlledTankOutflowLitres',
      'totalPurchasedLitres', 'unexplainedShortageLitres', 'unresolvedIssueLitres',
    ]);
    expect(page.saved().checklist.exportedAt).toBe(event.exportedAt);
    expect(downloads.map((d) => d.name)).toEqual(['Tolvar_Diesel_Evidence_Karoo_Boerdery_Pty_Ltd_2026_03.xlsx']);
    expect((await blobBytes(downloads[0].blob)).slice(0, 4)).toEqual(new Uint8Array([0x50, 0x4b, 3, 4]));
    expect(screen.getByText(/was generated and its final export event was recorded\. Period status remains Draft\./)).toBeTruthy();
  });

  it('offers only the draft while blocked, and a draft leaves the checklist alone', async () => {
    const navigated: string[] = [];
    const page = await renderWithDocument(<ExportsPage onNavigate={(p) => navigated.push(p)} />, unreviewed());
    const gate = document.getElementById('claim-export-gate')!;
    expect(within(gate).getByText('Complete the current VAT201 review first.')).toBeTruthy();
    expect(button('Export accountant evidence workbook').disabled).toBe(true);
    expect(button('Lock selected period').disabled).toBe(true);
    fireEvent.click(within(gate).getByRole('button', { name: 'Go to VAT201' }));
    expect(navigated).toEqual(['vat201']);
    const exportedAt = page.store().doc.checklist.exportedAt;
    fireEvent.click(button('Export draft workbook'));
    await waitFor(() => expect(page.saved().claimSupportExportEvents.at(-1)).toMatchObject({ mode: 'draft', vat201ReviewEventId: null }));
    expect(page.saved().checklist.exportedAt).toBe(exportedAt);
    expect(downloads[0].name).toMatch(/_DRAFT\.xlsx$/);
  });

  it('without a period disables both exports and has no lock box', async () => {
    await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, { ...unreviewed(), periods: [], selectedPeriodId: '' });
    expect(screen.getByText('Select a claim period before exporting final claim support.')).toBeTruthy();
    expect(button('Export accountant evidence workbook').disabled).toBe(true);
    expect(button('Export draft workbook').disabled).toBe(true);
    expect(screen.queryByText('After review: lock this period?')).toBeNull();
  });

  it('locks the reviewed period after the question, with the reviewer initials', async () => {
    const page = await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, claimScenario());
    fireEvent.click(button('Lock selected period'));
    expect(questions).toEqual(['Mark this period as Locked by AB? Controlled eligibility and VAT201 review actions become read-only.']);
    expect(page.store().doc.periods[0].status).toBe('Draft');
    answers = [true];
    fireEvent.click(button('Lock selected period'));
    await waitFor(() => expect(page.saved().periods[0]).toMatchObject({ status: 'Locked', lockMetadata: { lockedBy: 'AB', lockedAt: expect.any(String) } }));
    expect(button('Period locked').disabled).toBe(true);
  });

  it('downloads the whole document as the JSON backup', async () => {
    const page = await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, claimScenario());
    fireEvent.click(button('Export JSON backup'));
    const today = new Date().toISOString().slice(0, 10);
    expect(downloads.map((d) => d.name)).toEqual([`Diesel-Refund-Document-Backup-Karoo-Boerdery-Pty-Ltd-${today}.json`]);
    expect(JSON.parse(await blobText(downloads[0].blob))).toEqual(JSON.parse(JSON.stringify(page.store().doc)));
    expect(downloads[0].blob.type).toBe('application/json');
  });

  describe('restore', () => {
    const choose = (text: string) => {
      const input = screen.getByLabelText('Backup file') as HTMLInputElement;
      fireEvent.change(input, { target: { files: [new File([text], 'backup.json', { type: 'application/json' })] } });
    };

    it.each([
      ['an older logbook file', JSON.stringify({ client: {}, usage: [] }), LOGBOOK_FILE_REFUSAL],
      ['text that is not JSON', '{"business":', 'The selected file is not valid JSON.'],
      ['a list', '[1]', 'The backup file does not contain a diesel document.'],
      ['no company details', '{"tanks":[]}', 'The backup is missing company (business) details.'],
    ])('refuses %s', async (_why, text, sentence) => {
      const page = await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, claimScenario());
      const before = page.store().doc;
      choose(text);
      expect((await screen.findByRole('alert')).textContent).toBe(sentence);
      expect(questions).toEqual([]);
      expect(page.store().doc).toBe(before);
    });

    it('normalises an older schema and replaces the document only when confirmed', async () => {
      const page = await renderWithDocument(<ExportsPage onNavigate={() => undefined} />, claimScenario());
      const before = page.store().doc;
      const older = JSON.stringify({ schemaVersion: 3, business: { name: 'Smit & Seuns (Edms) Bpk.' }, tanks: [] });
      choose(older);
      await waitFor(() => expect(questions).toEqual(['Replace the current diesel document with the backup for "Smit & Seuns (Edms) Bpk."? The current data will be overwritten.']));
      expect(page.store().doc).toBe(before);
      answers = [true];
      choose(older);
      await waitFor(() => expect(page.saved().business.name).toBe('Smit & Seuns (Edms) Bpk.'));
      expect(page.saved().schemaVersion).toBe(5);
      expect(page.saved().periods).toEqual([]);
    });
  });
});
