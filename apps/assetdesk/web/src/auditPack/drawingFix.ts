// ExcelJS writes an editAs attribute on one-cell anchors, which spreadsheet programs
// reject as invalid for that anchor; the saved package leaves it out.
import JSZip from 'jszip';

const ONE_CELL_ANCHOR = /<xdr:oneCellAnchor\b[^>]*>/g;

export function withoutOneCellEditAs(xml: string): string {
  return xml.replace(ONE_CELL_ANCHOR, (tag) => tag.replace(/\s+editAs="[^"]*"/g, ''));
}

/** The package with every drawing part fixed, written again with DEFLATE at level 6. */
export async function fixDrawings(bytes: Uint8Array): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(bytes);
  const parts = Object.keys(zip.files).filter((name) => name.startsWith('xl/drawings/') && name.endsWith('.xml'));
  for (const name of parts) zip.file(name, withoutOneCellEditAs(await zip.file(name)!.async('string')));
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 6 } });
}
