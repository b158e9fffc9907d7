// @vitest-environment node
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { loadWorkbook } from './loadWorkbook.ts';
import { featureTexts, headerFooterSections } from './sheetFeatures.ts';

const fixture = async (name: string) =>
  loadWorkbook(new Uint8Array(readFileSync(join(import.meta.dirname, '..', 'export', 'leaks', 'fixtures', name))));

describe('headerFooterSections', () => {
  it.each([
    ['&L&"Arial,Bold"&12Prepared for Sipho Nkosi&RPage &P of &N', ['Prepared for Sipho Nkosi', 'Page of']],
    ['&CKaroo Vleis (Pty) Ltd', ['Karoo Vleis (Pty) Ltd']],
    ['Smith && Jones&KFF0000 audit', ['Smith & Jones audit']],
    ['&L&D&R&T', []],
    ['', []],
  ])('%s', (value, sections) => {
    expect(headerFooterSections(value)).toEqual(sections);
  });
});

describe('featureTexts', () => {
  it('reads a header, a validation list once for its whole range, its message and a conditional-format literal', async () => {
    const texts = (await fixture('lit-validation.xlsx')).worksheets[0]!;
    expect(featureTexts(texts)).toEqual([
      { kind: 'validation', where: 'B2', text: 'Ndlovu Agri' },
      { kind: 'validation', where: 'B2', text: 'Other' },
      { kind: 'validation', where: 'B2', text: 'Party' },
      { kind: 'validation', where: 'B2', text: 'Only Ndlovu Agri may be chosen' },
    ]);
    expect(featureTexts((await fixture('lit-header-codes.xlsx')).worksheets[0]!)).toEqual([
      { kind: 'headerFooter', where: 'header', text: 'Prepared for Sipho Nkosi' },
      { kind: 'headerFooter', where: 'header', text: 'Page of' },
    ]);
    expect(featureTexts((await fixture('lit-cf-expression.xlsx')).worksheets[0]!)).toEqual([
      { kind: 'conditionalFormat', where: 'A2:B40', text: 'Pretorius Packers' },
    ]);
    expect(featureTexts((await fixture('table-name.xlsx')).worksheets[0]!)).toEqual([
      { kind: 'table', where: 'Mokoena_Trust_Loan', text: 'Mokoena Trust Loan' },
      { kind: 'table', where: 'Mokoena_Trust_Loan', text: 'Date' },
      { kind: 'table', where: 'Mokoena_Trust_Loan', text: 'Description' },
      { kind: 'table', where: 'Mokoena_Trust_Loan', text: 'Amount' },
    ]);
  });
});
