// A package's parts as texts by name, for comparing two writers of one workbook: every
// part but core.xml's two times, which are the clock's.
import JSZip from 'jszip';

export async function packageParts(bytes: Uint8Array): Promise<Record<string, string>> {
  const zip = await JSZip.loadAsync(bytes);
  const texts: Record<string, string> = {};
  for (const entry of Object.values(zip.files)) {
    if (entry.dir) continue;
    const text = await entry.async('string');
    texts[entry.name] = entry.name === 'docProps/core.xml' ? text.replace(/<dcterms:(created|modified)[^>]*>[^<]*<\/dcterms:\1>/g, '') : text;
  }
  return texts;
}
