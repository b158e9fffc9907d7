// The literal text a number format shows beside a number ("Prepared for Acme "0.00):
// the runs in double quotation marks. Only those runs are text; everything outside
// them is the format's own codes, which no value can be written in. Every format a
// written package uses (cells, rows, columns, conditional formats) stands once in its
// styles part, so the written package is where they are replaced.
import JSZip from 'jszip';

type Apply = (text: string) => { text: string; count: number };

/** The format with every quoted run passed through `apply`, and how many replacements that made. */
export function replaceFormatLiterals(format: string, apply: Apply): { format: string; count: number } {
  let count = 0;
  const replaced = format.replace(/"([^"]*)"/g, (run, text: string) => {
    const applied = apply(text);
    if (applied.count === 0) return run;
    count += applied.count;
    return `"${applied.text}"`;
  });
  return { format: count === 0 ? format : replaced, count };
}

const STYLES_PART = 'xl/styles.xml';

const decodeXml = (text: string) =>
  text
    .replace(/&quot;/g, '"')
    .replace(/&apos;/g, "'")
    .replace(/&lt;/g, '<')
    .replace(/&gt;/g, '>')
    .replace(/&#x([0-9a-fA-F]+);/g, (_, hex: string) => String.fromCodePoint(parseInt(hex, 16)))
    .replace(/&#(\d+);/g, (_, decimal: string) => String.fromCodePoint(Number(decimal)))
    .replace(/&amp;/g, '&');
const encodeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** The styles part with approved values replaced in the literal text of its number formats. */
export function sanitizeStylesXml(xml: string, apply: Apply): { xml: string; count: number } {
  let count = 0;
  const replaced = xml.replace(/(<(?:[A-Za-z]+:)?numFmt\b[^>]*?\bformatCode=")([^"]*)(")/g, (all, open: string, code: string, close: string) => {
    const format = decodeXml(code);
    if (!format.includes('"')) return all;
    const sanitized = replaceFormatLiterals(format, apply);
    if (sanitized.count === 0) return all;
    count += sanitized.count;
    return `${open}${encodeXml(sanitized.format)}${close}`;
  });
  return { xml: count === 0 ? xml : replaced, count };
}

/** A written package with its number formats sanitized; the same bytes when none held a value. */
export async function sanitizePackageFormats(bytes: Uint8Array, apply: Apply): Promise<{ bytes: Uint8Array; count: number }> {
  const zip = await JSZip.loadAsync(bytes);
  const styles = await zip.file(STYLES_PART)?.async('string');
  if (styles === undefined || !styles.includes('&quot;')) return { bytes, count: 0 };
  const sanitized = sanitizeStylesXml(styles, apply);
  if (sanitized.count === 0) return { bytes, count: 0 };
  zip.file(STYLES_PART, sanitized.xml);
  return {
    bytes: await zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 1 } }),
    count: sanitized.count,
  };
}
