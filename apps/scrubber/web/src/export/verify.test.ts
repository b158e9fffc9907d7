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

  // "Bank account" approved as a client name: its words run together are the type of
  // the bank-account placeholders the export writes.
  it.each([
    ['its words run together only inside the run\'s own placeholders', 'Client-0001,BankAccount-0001\r\nPaid,BankAccount-0002\r\n', []],
    ['its words run together in a web address', 'Client-0001,www.bankaccount.co.za\r\n', ['Client-0001']],
    ['its words run together in a type\'s placeholder no entry has (an example in a note)', 'Client-0001,e.g. `BankAccount-0003`\r\n', []],
    ['its words run together inside a longer word with a number', 'Client-0001,MyBankAccount-0001\r\n', ['Client-0001']],
    ['its words run together inside our placeholder and once on their own', 'BankAccount-0001,BankAccount\r\n', ['Client-0001']],
    ['the name as approved', 'BankAccount-0001,Bank account\r\n', ['Client-0001']],
  ])('in generated text, a name that is a placeholder type: %s', (_why, text, placeholders) => {
    const vault = vaultOf(['Bank account', 'Client'], ['6212345678', 'BankAccount'], ['6212345679', 'BankAccount']);
    const result = verifyText('csv', 'Ledger.csv', text, exportCanaries(vault), searchForms(vault));
    expect(result.findings.map((f) => f.placeholder)).toEqual(placeholders);
  });

  it('in a workbook, excuses a name run together inside its placeholders but not an approved word inside one', async () => {
    const strings = (texts: string[]) =>
      `<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">${texts.map((t) => `<si><t>${t}</t></si>`).join('')}</sst>`;
    const named = vaultOf(['Bank account', 'Client'], ['6212345678', 'BankAccount']);
    expect(await findingsOf(named, { 'xl/sharedStrings.xml': strings(['Client-0001', 'BankAccount-0001']) })).toEqual([]);
    const word = vaultOf(['Account', 'Client'], ['6212345678', 'BankAccount']);
    expect(await findingsOf(word, { 'xl/sharedStrings.xml': strings(['Client-0001', 'BankAccount-0001']) })).toEqual([
      { file: 'out.xlsx', location: 'xl/sharedStrings.xml', feature: 'cell text', placeholder: 'Client-0001' },
    ]);
  });

  // Ordinary outputs: placeholders and clean words, with some approved values left in.
  // Exactly the values left in are found, whatever else stands around them.
  it('finds exactly the values left in an ordinary output', () => {
    const values: Array<[string, EntityType]> = [
      ['Thandiwe Mokoena', 'Person'], ['Karoo Vleis (Pty) Ltd', 'Client'], ['Sipho Dlamini', 'Person'],
      ['6212345678', 'BankAccount'], ['thandiwe@karoo.co.za', 'Email'], ['Bank account', 'Client'],
    ];
    const vault = vaultOf(...values);
    const canaries = exportCanaries(vault);
    const forms = searchForms(vault);
    const placeholderOf = new Map(vault.entries.map((entry) => [entry.originalValue, entry.placeholder]));
    const clean = ['Paid', 'Invoice 42', 'Total', '1 250,00', 'Debtors', 'VAT', '2026-03-31'];
    let seed = 7;
    const next = (n: number) => ((seed = (seed * 1103515245 + 12345) % 2147483648), seed % n);
    for (let run = 0; run < 200; run++) {
      const left = new Set<string>();
      const cells: string[] = [];
      for (let cell = 0; cell < 12; cell++) {
        const pick = next(10);
        if (pick < 5) cells.push(vault.entries[next(vault.entries.length)]!.placeholder);
        else if (pick < 9) cells.push(clean[next(clean.length)]!);
        else {
          const [value] = values[next(values.length)]!;
          left.add(placeholderOf.get(value)!);
          cells.push(value);
        }
      }
      const text = `${cells.join(',')}\r\n`;
      const found = verifyText('csv', 'Ledger.csv', text, canaries, forms).findings.map((f) => f.placeholder);
      expect(new Set(found), text).toEqual(left);
    }
  });
});
