// @vitest-environment jsdom
// Correcting a filed scan page inside the real document provider. The native file dialog
// and the PDF reader cannot run in this page, so their answers are given: what the dialog
// returned and the identity the PDF's pages carried (or none when it could not be read).
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DieselDocument, EvidenceRecord } from '../../lib/model/document.ts';
import type { EvidenceIdentity } from '../../lib/model/evidence.ts';
import type { Picked } from '../../lib/pickPdf.ts';
import { claimFixture, FIXTURE_TIME, weekSheet } from '../../lib/claim/testing/claimFixture.ts';
import { renderWithDocument } from '../../lib/claim/testing/pageHarness.tsx';
import { DocumentProvider } from '../../providers/DocumentProvider.tsx';
import { CorrectEvidence } from './CorrectEvidence.tsx';
import { EvidenceOnFile } from './EvidenceOnFile.tsx';
import type { CorrectionHost } from './evidenceCorrection.ts';

const SHEET = weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15', 'Returned');
const PRINTED = SHEET.identity.sheetId;
const NOW_MS = Date.parse('2026-04-06T09:30:00.000Z');
const OWN_IDENTITY: EvidenceIdentity = { sheetId: PRINTED, businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W11', formVersion: 'v1' };

const filed: EvidenceRecord = {
  id: 'ev-1', kind: 'scan_page', localPath: '/scans/week-10.pdf', mimeType: 'application/pdf', sheetId: PRINTED, pageNumber: 1,
  formVersion: 'v1', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W11', qualityWarnings: [], createdAt: FIXTURE_TIME,
  notes: '', identitySource: 'unverified', status: 'active',
};

function withFiledPage(): DieselDocument {
  const doc = claimFixture();
  return { ...doc, sheets: [...doc.sheets, SHEET], evidence: [filed] };
}

function host(answer: Picked, identity: EvidenceIdentity | null): CorrectionHost & { picks: number } {
  const h = {
    picks: 0,
    async pick() {
      h.picks += 1;
      return answer;
    },
    readIdentity: async () => identity,
    nowMs: () => NOW_MS,
  };
  return h;
}

async function correct(answer: Picked, identity: EvidenceIdentity | null, reason = 'Week 10 scan filed against week 11') {
  const dialog = host(answer, identity);
  const harness = await renderWithDocument(<CorrectEvidence record={filed} sheet={SHEET} host={dialog} />, withFiledPage());
  fireEvent.click(screen.getByRole('button', { name: 'Correct this evidence…' }));
  fireEvent.change(screen.getByLabelText('Reason for the correction'), { target: { value: reason } });
  fireEvent.click(screen.getByRole('button', { name: 'Choose the correct PDF' }));
  return { harness, dialog };
}

afterEach(cleanup);

describe('correcting a filed scan page', () => {
  it.each([
    ['a file that is not a PDF', { kind: 'path', path: '/scans/week-11.png' } as Picked, 'Choose a PDF file for this weekly-sheet workflow.'],
    ['more than one file', { kind: 'not_one' } as Picked, 'Choose a PDF file for this weekly-sheet workflow.'],
    ['no choice', { kind: 'cancelled' } as Picked, 'No file was selected.'],
  ])('refuses %s and leaves the evidence as it was', async (_, answer, sentence) => {
    const { harness } = await correct(answer, OWN_IDENTITY);
    expect((await screen.findByRole('alert')).textContent).toBe(sentence);
    expect(harness.store().doc.evidence).toEqual([filed]);
  });

  it('files the chosen PDF with the identity read from it and supersedes the old record', async () => {
    const { harness } = await correct({ kind: 'path', path: '/scans/Week 11 signed.PDF' }, OWN_IDENTITY, '  Week 10 scan filed against week 11 ');
    expect((await screen.findByRole('status')).textContent).toBe(
      'Corrected: the previous record is superseded (kept as history) and Week 11 signed.PDF is now the active evidence. Identity read from the PDF.',
    );
    const time = new Date(NOW_MS).toISOString();
    await waitFor(() => expect(harness.saved().evidence).toHaveLength(2));
    const [old, added] = harness.saved().evidence;
    expect(old).toEqual({
      ...filed, status: 'superseded', supersededAt: time, supersededReason: 'Week 10 scan filed against week 11', supersededByEvidenceId: `ev-${NOW_MS}`,
    });
    expect(added).toMatchObject({
      id: `ev-${NOW_MS}`, kind: 'scan_page', localPath: '/scans/Week 11 signed.PDF', mimeType: 'application/pdf', sheetId: PRINTED,
      pageNumber: 1, identitySource: 'pdf_decoded', status: 'active', supersedesEvidenceId: 'ev-1', createdAt: time,
    });
  });

  it('files a PDF whose identity could not be read as unverified', async () => {
    const { harness } = await correct({ kind: 'path', path: 'C:\\Scans\\week11.pdf' }, null);
    expect((await screen.findByRole('status')).textContent).toBe(
      "Corrected: the previous record is superseded (kept as history) and week11.pdf is now the active evidence. The PDF's identity could not be read — recorded as unverified; check the file matches this sheet.",
    );
    const evidence = harness.store().doc.evidence;
    expect(evidence.map((e) => [e.id, e.status, e.identitySource])).toEqual([
      ['ev-1', 'superseded', 'unverified'],
      [`ev-${NOW_MS}`, 'active', 'unverified'],
    ]);
  });

  it('refuses the PDF of another sheet with the failure sentence and changes nothing', async () => {
    const { harness } = await correct({ kind: 'path', path: '/scans/week12.pdf' }, { ...OWN_IDENTITY, sheetId: 'KARO-TA1-2026-W12', isoWeek: '2026-W12' });
    expect((await screen.findByRole('alert')).textContent).toBe(
      `Could not correct the filed evidence: This PDF is sheet KARO-TA1-2026-W12. You are filing evidence for ${PRINTED}. Choose the PDF for this sheet.`,
    );
    expect(harness.store().doc.evidence).toEqual([filed]);
  });

  it('asks for a reason before opening the dialog', async () => {
    const { harness, dialog } = await correct({ kind: 'path', path: '/scans/week11.pdf' }, OWN_IDENTITY, '   ');
    expect((await screen.findByRole('alert')).textContent).toBe('Could not correct the filed evidence: Give a short reason for the correction.');
    expect(dialog.picks).toBe(0);
    expect(harness.store().doc.evidence).toEqual([filed]);
  });
});

describe('the evidence on file outside the desktop app', () => {
  it('shows the filed page without the correction action', async () => {
    const doc = withFiledPage();
    render(<DocumentProvider><EvidenceOnFile doc={doc} sheet={SHEET} /></DocumentProvider>);
    await screen.findByText('week-10.pdf');
    expect(screen.queryByRole('button', { name: 'Correct this evidence…' })).toBeNull();
  });
});
