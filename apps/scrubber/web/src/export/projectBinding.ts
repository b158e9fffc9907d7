// A sanitized workbook names the project it came from: a custom document property
// holding the project's random identifier (nothing about the client). A restore
// reads it back and refuses a workbook of another project, whose placeholders would
// otherwise be filled with this project's values.
import JSZip from 'jszip';

export const PROJECT_PROPERTY = 'TolvarScrubberProject';
const CUSTOM_PART = 'docProps/custom.xml';
const CUSTOM_TYPE = 'application/vnd.openxmlformats-officedocument.custom-properties+xml';
const CUSTOM_REL = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties';

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

/** The package with the project's identifier as its only custom property. */
export async function bindToProject(bytes: Uint8Array, projectId: string): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(bytes);
  zip.file(
    CUSTOM_PART,
    `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/custom-properties" xmlns:vt="http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"><property fmtid="{D5CDD505-2E9C-101B-9397-08002B2CF9AE}" pid="2" name="${PROJECT_PROPERTY}"><vt:lpwstr>${escapeXml(projectId)}</vt:lpwstr></property></Properties>`,
  );
  const types = (await zip.file('[Content_Types].xml')?.async('string')) ?? '';
  if (!types.includes('/docProps/custom.xml')) {
    zip.file('[Content_Types].xml', types.replace('</Types>', `<Override PartName="/docProps/custom.xml" ContentType="${CUSTOM_TYPE}"/></Types>`));
  }
  const rels = (await zip.file('_rels/.rels')?.async('string')) ?? '';
  if (!rels.includes(CUSTOM_REL)) {
    zip.file('_rels/.rels', rels.replace('</Relationships>', `<Relationship Id="rIdTolvarProject" Type="${CUSTOM_REL}" Target="docProps/custom.xml"/></Relationships>`));
  }
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 1 } });
}

/** The project identifier a sanitized workbook carries, or null when it has none. */
export async function boundProject(bytes: Uint8Array): Promise<string | null> {
  let zip: JSZip;
  try {
    zip = await JSZip.loadAsync(bytes);
  } catch {
    return null;
  }
  // Found through the package's relationships, wherever a writer put the part.
  const rels = (await zip.file('_rels/.rels')?.async('string')) ?? '';
  const tag = [...rels.matchAll(/<Relationship\b[^>]*>/g)].map((m) => m[0]).find((t) => t.includes(CUSTOM_REL));
  const target = tag ? /\bTarget="\/?([^"]*)"/.exec(tag)?.[1] : CUSTOM_PART;
  const xml = target ? await zip.file(target)?.async('string') : undefined;
  if (!xml) return null;
  const property = new RegExp(`<property\\b[^>]*\\bname="${PROJECT_PROPERTY}"[^>]*>[\\s\\S]*?<vt:lpwstr>([^<]*)</vt:lpwstr>`).exec(xml);
  return property ? property[1]!.replace(/&quot;/g, '"').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&') : null;
}
