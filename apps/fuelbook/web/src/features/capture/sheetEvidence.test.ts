import { describe, expect, it } from 'vitest';
import type { EvidenceRecord } from '../../lib/model/document.ts';
import { identityReadFromFile } from './sheetEvidence.ts';

const record = (fields: Partial<EvidenceRecord>): EvidenceRecord => ({
  id: 'ev-1', kind: 'scan_page', localPath: '/scans/week10.pdf', mimeType: 'application/pdf', sheetId: 'KARO-TA1-2026-W10', pageNumber: 1,
  formVersion: 'v1', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', qualityWarnings: [], createdAt: '2026-03-09T08:00:00.000Z', notes: '',
  status: 'active', ...fields,
});

describe('whether a filed record\'s identity was read from its file', () => {
  it.each([
    ['a scan page whose identity was decoded', { identitySource: 'pdf_decoded' }, true],
    ['a scan page filed unverified', { identitySource: 'unverified' }, false],
    ['an older scan page that says nothing', {}, false],
    ['a returned PDF filed by the import', { kind: 'weekly_sheet_pdf', importRunId: 'pdf-1', identitySource: undefined }, true],
    ['a PDF record no import filed', { kind: 'weekly_sheet_pdf' }, false],
    ['an imported PDF marked unverified', { kind: 'weekly_sheet_pdf', importRunId: 'pdf-1', identitySource: 'unverified' }, false],
  ] as const)('%s', (_, fields, read) => {
    expect(identityReadFromFile(record(fields as Partial<EvidenceRecord>))).toBe(read);
  });

  it('follows a record\'s own identity source wherever it has one, and every record no import filed as before', () => {
    for (const kind of ['scan_page', 'weekly_sheet_pdf', 'photo']) {
      for (const identitySource of ['pdf_decoded', 'unverified', 'user_asserted', undefined]) {
        for (const importRunId of ['pdf-1', undefined]) {
          const r = record({ kind, identitySource, importRunId });
          if (identitySource !== undefined || importRunId === undefined || kind !== 'weekly_sheet_pdf') {
            expect(identityReadFromFile(r)).toBe(identitySource === 'pdf_decoded');
          }
        }
      }
    }
  });
});
