// A workbook written by a third-party library (a bar chart beside a comment), with a
// text box added to its drawing as literal OOXML: content the sanitizing writer leaves
// out of its copy.
import { readFileSync } from 'node:fs';
import JSZip from 'jszip';

const CHART_FIXTURE = new URL('../src/export/leaks/fixtures/comment-chart.xlsx', import.meta.url);

const TEXT_BOX =
  '<twoCellAnchor><from><col>1</col><colOff>0</colOff><row>12</row><rowOff>0</rowOff></from>' +
  '<to><col>5</col><colOff>0</colOff><row>16</row><rowOff>0</rowOff></to>' +
  '<sp macro="" textlink=""><nvSpPr><cNvPr id="3" name="TextBox 2"/><cNvSpPr txBox="1"/></nvSpPr><spPr/>' +
  '<txBody><a:bodyPr xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"/>' +
  '<a:p xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:r><a:t>Balances as reviewed</a:t></a:r></a:p></txBody>' +
  '</sp><clientData/></twoCellAnchor>';

export async function chartAndTextBoxWorkbook(): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(readFileSync(CHART_FIXTURE));
  const drawing = await zip.file('xl/drawings/drawing1.xml')!.async('string');
  zip.file('xl/drawings/drawing1.xml', drawing.replace('</wsDr>', `${TEXT_BOX}</wsDr>`));
  return zip.generateAsync({ type: 'uint8array' });
}
