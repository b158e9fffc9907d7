// @vitest-environment jsdom
// The import panel in a plain browser page (no desktop shell): importing is refused with
// the desktop-only sentence, and a sheet's imported draft is summarised.
import { cleanup, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { applyImportRun } from '../../lib/importDrafts/index.ts';
import { SHEET_ID, importFixture, importRun, pdfEvidence, rowReadings } from '../../lib/importDrafts/testing/importFixture.ts';
import { DESKTOP_ONLY, ImportPanel } from './ImportPanel.tsx';

afterEach(cleanup);

describe('the import panel outside the desktop app', () => {
  it('disables importing, says why, and still summarises an imported draft', async () => {
    const applied = applyImportRun(importFixture(), {
      sheetId: SHEET_ID, run: importRun('pdf-1'), evidence: pdfEvidence(), closeCandidate: null, replacementConfirmed: false,
      rowCandidates: [rowReadings(1, { date: '2026-03-03', assetCode: 'TR01', litres: 120 })],
    });
    if (applied.status !== 'applied') throw new Error(applied.status);
    await renderWithDocument(<ImportPanel sheetId={SHEET_ID} onOpenSheet={() => undefined} updateRow={() => undefined} />, applied.doc);
    expect(screen.getByText(DESKTOP_ONLY)).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Import the returned weekly sheet' }).hasAttribute('disabled')).toBe(true);
    expect(screen.getByText('Imported draft: returned.pdf. 3 suggestions still need review — open the import wizard to check and accept.')).toBeTruthy();
  }, 60_000);
});
