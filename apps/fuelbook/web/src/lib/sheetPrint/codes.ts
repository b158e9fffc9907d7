// The machine-readable marks of a sheet page: the QR image of the page's identity text
// and the CODE128 barcode of its page token.
import { create } from 'qrcode';
import JsBarcode from 'jsbarcode';

const INK = '#0f1b2d';
const QUIET_ZONE = 1;

/** The QR code of the text (level M, one module of quiet zone) as an SVG data URL of the given size. */
export async function qrSvgDataUrl(text: string, sizePx: number): Promise<string> {
  const { modules } = create(text, { errorCorrectionLevel: 'M' });
  const side = modules.size + 2 * QUIET_ZONE;
  let path = '';
  for (let row = 0; row < modules.size; row++) {
    for (let col = 0; col < modules.size; col++) {
      if (modules.get(row, col)) path += `M${col + QUIET_ZONE} ${row + QUIET_ZONE}h1v1h-1z`;
    }
  }
  const svg =
    `<svg xmlns="http://www.w3.org/2000/svg" width="${sizePx}" height="${sizePx}" viewBox="0 0 ${side} ${side}" shape-rendering="crispEdges">` +
    `<rect width="${side}" height="${side}" fill="#ffffff"/><path fill="${INK}" d="${path}"/></svg>`;
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}

function tokenAsText(text: string, height: number): string {
  const safe = text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="180" height="${height}" viewBox="0 0 180 ${height}">` +
    `<text x="4" y="${height * 0.65}" font-family="monospace" font-size="10" fill="${INK}">${safe}</text></svg>`
  );
}

/** The CODE128 barcode of the text as SVG markup; without a document, an SVG that shows the text. */
export function barcodeSvg(text: string, height = 28, moduleWidth = 1.1, doc: Document | undefined = globalThis.document): string {
  if (!doc) return tokenAsText(text, height);
  const svg = doc.createElementNS('http://www.w3.org/2000/svg', 'svg');
  JsBarcode(svg, text, { format: 'CODE128', displayValue: false, height, width: moduleWidth, margin: 0, background: '#ffffff', lineColor: INK });
  return svg.outerHTML;
}
