import { describe, expect, it } from 'vitest';
import type { EvidenceRecord } from './document.ts';
import { correctEvidence, fileScanPageEvidence, mimeTypeOfPath, supersedeEvidence } from './evidence.ts';

const target = { sheetId: 'BOER-TA1-2026-W28', businessCode: 'BOER', tankCode: 'TA1', isoWeek: '2026-W28' };
const filing = (over: object = {}) => ({ path: ' /scans/w28.pdf ', target, existing: [] as EvidenceRecord[], id: 'ev-1', mimeType: 'application/pdf', formVersion: 'v1', createdAt: 'T1', notes: ' signed ', ...over });

describe('sheet evidence', () => {
  it('files a page record', () => {
    const filed = fileScanPageEvidence(filing());
    expect(filed).toEqual({
      ok: true,
      record: {
        id: 'ev-1', kind: 'scan_page', localPath: '/scans/w28.pdf', mimeType: 'application/pdf', sheetId: 'BOER-TA1-2026-W28', pageNumber: 1, formVersion: 'v1',
        businessCode: 'BOER', tankCode: 'TA1', isoWeek: '2026-W28', qualityWarnings: [], createdAt: 'T1', notes: 'signed', identitySource: 'unverified', status: 'active',
      },
    });
  });

  it.each([
    ['a blank path', { path: '  ' }, 'Choose a PDF file to attach.'],
    ['another sheet\'s PDF', { decoded: { ...target, sheetId: 'BOER-TA1-2026-W29' } }, 'This PDF is sheet BOER-TA1-2026-W29. You are filing evidence for BOER-TA1-2026-W28. Choose the PDF for this sheet.'],
  ])('refuses %s', (_why, over, message) => expect(fileScanPageEvidence(filing(over))).toEqual({ ok: false, errors: [message] }));

  it('refuses a second page record but lets it be corrected, once, with a reason', () => {
    const first = fileScanPageEvidence(filing());
    if (!first.ok) throw new Error('file');
    const records = [first.record];
    expect(fileScanPageEvidence(filing({ existing: records, id: 'ev-2' }))).toEqual({
      ok: false, errors: ['Evidence is already attached for BOER-TA1-2026-W28. Use "Correct this evidence" to replace it.'],
    });
    const replacement = { path: '/scans/w28-good.jpg', target, decoded: { ...target, formVersion: 'v1' }, id: 'ev-2', mimeType: mimeTypeOfPath('/scans/w28-good.JPG'), formVersion: 'v1' };
    expect(correctEvidence(records, 'ev-1', '  ', 'T2', replacement)).toEqual({ ok: false, errors: ['Give a short reason for the correction.'] });
    const corrected = correctEvidence(records, 'ev-1', ' Wrong scan ', 'T2', replacement);
    if (!corrected.ok) throw new Error(corrected.errors.join());
    expect(corrected.records[0]).toMatchObject({ status: 'superseded', supersededAt: 'T2', supersededReason: 'Wrong scan', supersededByEvidenceId: 'ev-2' });
    expect(corrected.record).toMatchObject({ id: 'ev-2', mimeType: 'image/jpeg', identitySource: 'pdf_decoded', supersedesEvidenceId: 'ev-1', createdAt: 'T2' });
    expect(supersedeEvidence(corrected.records, 'ev-1', 'ev-3', 'T3', 'again')).toEqual({ ok: false, message: 'This evidence record is already superseded.' });
    expect(supersedeEvidence(corrected.records, 'ev-9', 'ev-3', 'T3', 'x')).toEqual({ ok: false, message: 'The evidence record no longer exists.' });
  });

  it.each([
    ['a.PDF', 'application/pdf'], ['b.jpeg', 'image/jpeg'], ['c.webp', 'image/webp'], ['d.gif', 'image/gif'], ['e.png', 'image/png'], ['scan', 'application/octet-stream'],
  ])('%s is %s', (path, type) => expect(mimeTypeOfPath(path)).toBe(type));
});
