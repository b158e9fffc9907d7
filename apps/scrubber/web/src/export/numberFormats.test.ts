// Approved values in the literal text of number formats: only the quoted runs change.
import { describe, expect, it } from 'vitest';
import { replaceFormatLiterals, sanitizeStylesXml } from './numberFormats.ts';
import { buildReplacer } from './replacer.ts';

const replacer = buildReplacer([
  { entityType: 'Company', placeholder: 'Company-0001', variants: ['Acme (Pty) Ltd'] },
  { entityType: 'Person', placeholder: 'Person-0002', variants: ['Thandiwe Mokoena'] },
]);
const apply = (text: string) => replacer.apply(text);

describe('replaceFormatLiterals', () => {
  it.each([
    ['"Acme (Pty) Ltd "0.00', '"Company-0001 "0.00', 1],
    ['#,##0" for ACME PTY LTD";[Red]-#,##0" for Acme (Pty) Ltd"', '#,##0" for Company-0001";[Red]-#,##0" for Company-0001"', 2],
    ['"Prepared by Mokoena, Thandiwe" @', '"Prepared by Person-0002" @', 1],
    // Outside quotation marks a format holds only its codes.
    ['[$-en-ZA]dd/mm/yyyy', '[$-en-ZA]dd/mm/yyyy', 0],
    ['"Acmecorp"0', '"Acmecorp"0', 0],
  ])('%s → %s', (format, expected, count) => {
    expect(replaceFormatLiterals(format, apply)).toEqual({ format: expected, count });
  });

  it('leaves every ordinary format exactly as it was', () => {
    const codes = ['0', '0.00', '#,##0', '#,##0.00;[Red]-#,##0.00', 'dd/mm/yyyy', 'hh:mm', '0%', '@', '[$R-en-ZA] #,##0.00', '_-* #,##0.00_-'];
    const words = ['R ', ' per month', 'Total: ', ' (VAT incl.)', 'Acmecorp', ' days', 'Thandiwe', ''];
    let seed = 5;
    const next = (n: number) => (seed = (seed * 48271) % 2147483647) % n;
    for (let i = 0; i < 500; i++) {
      const format = `${next(2) ? `"${words[next(words.length)]}"` : ''}${codes[next(codes.length)]}${next(2) ? `"${words[next(words.length)]}"` : ''}`;
      expect(replaceFormatLiterals(format, apply), format).toEqual({ format, count: 0 });
    }
  });
});

describe('sanitizeStylesXml', () => {
  it('rewrites the escaped format codes of the styles part and nothing else', () => {
    const xml =
      '<styleSheet><numFmts count="2"><numFmt numFmtId="164" formatCode="&quot;Acme (Pty) Ltd &amp; co &quot;0"/>' +
      '<numFmt numFmtId="165" formatCode="&quot;R &quot;#,##0.00"/></numFmts><fonts><font><name val="Calibri"/></font></fonts></styleSheet>';
    expect(sanitizeStylesXml(xml, apply)).toEqual({
      xml: xml.replace('&quot;Acme (Pty) Ltd &amp; co &quot;0', '&quot;Company-0001 &amp; co &quot;0'),
      count: 1,
    });
    const plain = xml.replace('Acme (Pty) Ltd', 'Karoo');
    expect(sanitizeStylesXml(plain, apply)).toEqual({ xml: plain, count: 0 });
  });
});
