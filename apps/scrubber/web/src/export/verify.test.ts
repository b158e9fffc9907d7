// @vitest-environment node
// What the verification searches for and where: the written forms of a value, numbers
// in any grouping, link targets; never the package's own vocabulary. A finding names
// the part, what holds it there and the placeholder.
import JSZip from 'jszip';
import { describe, expect, it } from 'vitest';
import type { EntityType } from '../vault/entityTypes.ts';
import { newMappingVault, type MappingVault } from '../vault/mappingVault.ts';
import { addManualMapping } from '../vault/decisions.ts';
import { exportCanaries, requireVerified, searchForms, verifyText, verifyXlsx } from './verify.ts';

function vaultOf(...values: Array<[string, EntityType]>): MappingVault {
  const vault = newMappingVault('p', 'Verify', '0.2.1');
  for (const [value, type] of values) addManualMapping(vault, value, type);
  return vault;
}

const CONTENT_TYPES = '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/></Types>';
const ROOT_RELS = '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>';

async function packageOf(parts: Record<string, string>): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.file('[Content_Types].xml', CONTENT_TYPES);
  zip.file('_rels/.rels', ROOT_RELS);
  for (const [name, text] of Object.entries(parts)) zip.file(name, text);
  return zip.generateAsync({ type: 'uint8array' });
}

const SHEET = (inner: string) =>
  `<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>Ledger</t></is></c></row></sheetData>${inner}</worksheet>`;

async function findingsOf(vault: MappingVault, parts: Record<string, string>) {
  return (await verifyXlsx('out.xlsx', await packageOf(parts), exportCanaries(vault), searchForms(vault))).findings;
}

describe('verification', () => {
  it('does not find an approved ordinary word in the package vocabulary', async () => {
    const vault = vaultOf(['Document', 'Sensitive'], ['Relationships', 'Sensitive']);
    expect(await findingsOf(vault, { 'xl/worksheets/sheet1.xml': SHEET('') })).toEqual([]);
    expect(await findingsOf(vault, { 'xl/worksheets/sheet1.xml': SHEET('<headerFooter><oddHeader>&amp;CDocument</oddHeader></headerFooter>') })).toEqual([
      { file: 'out.xlsx', location: 'xl/worksheets/sheet1.xml', feature: 'page header or footer', placeholder: 'Sensitive-0001' },
    ]);
  });

  it.each([
    ['a reversed name in a validation list', SHEET('<dataValidations><dataValidation sqref="B2"><formula1>"MOKOENA, Thandiwe"</formula1></dataValidation></dataValidations>'), 'xl/worksheets/sheet1.xml', 'validation list', 'Person-0001'],
    ['a surname in a conditional format', SHEET('<conditionalFormatting sqref="A1"><cfRule type="expression"><formula>A1="Mokoena"</formula></cfRule></conditionalFormatting>'), 'xl/worksheets/sheet1.xml', 'conditional format', 'Person-0001'],
    ['a spaced ID number in a cell', SHEET('').replace('Ledger', '920105 5123 082'), 'xl/worksheets/sheet1.xml', 'cell', 'IDNumber-0001'],
  ])('finds %s', async (_why, sheet, location, feature, placeholder) => {
    const vault = vaultOf(['Thandiwe Mokoena', 'Person'], ['9201055123082', 'IDNumber']);
    expect(await findingsOf(vault, { 'xl/worksheets/sheet1.xml': sheet })).toEqual([{ file: 'out.xlsx', location, feature, placeholder }]);
  });

  it('finds a client domain and a percent-encoded address in link targets', async () => {
    const vault = vaultOf(['Karoo Vleis (Pty) Ltd', 'Client'], ['thandiwe@karoo.co.za', 'Email']);
    const rels = '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://karoovleis.co.za/" TargetMode="External"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="mailto:thandiwe%40karoo.co.za" TargetMode="External"/></Relationships>';
    const findings = await findingsOf(vault, { 'xl/worksheets/sheet1.xml': SHEET(''), 'xl/worksheets/_rels/sheet1.xml.rels': rels });
    expect(findings.map((f) => [f.location, f.feature, f.placeholder])).toEqual([
      ['xl/worksheets/_rels/sheet1.xml.rels', 'link target', 'Email-0001'],
      ['xl/worksheets/_rels/sheet1.xml.rels', 'link target', 'Client-0001'],
    ]);
  });

  it('finds grouped numbers in generated text and names the placeholder when it blocks', () => {
    const vault = vaultOf(['6212345678', 'BankAccount']);
    const result = verifyText('csv', 'Ledger.csv', 'Paid,62 1234 5678\r\n', exportCanaries(vault), searchForms(vault));
    expect(result.findings).toEqual([{ file: 'Ledger.csv', location: 'generated text', placeholder: 'BankAccount-0001' }]);
    expect(() => requireVerified(result)).toThrow('(Ledger.csv · generated text · BankAccount-0001)');
  });
});
