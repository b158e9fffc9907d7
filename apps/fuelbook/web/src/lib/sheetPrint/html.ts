// Small pieces of markup writing shared by the sheet's regions.
import type { MmBox } from './layout.ts';
import { printLayout } from './layout.ts';

/** Record values placed in the markup: "&", "<", ">" and the double quote are escaped. */
export function escapeHtml(text: string): string {
  return String(text ?? '')
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

const mm = (n: number) => `${Number(n.toFixed(3))}mm`;

/** An inline style placing a box given in page millimetres inside the frame (or inside `origin`). */
export function placeAt(box: MmBox, origin: { left: number; top: number } = { left: printLayout.frameInset, top: printLayout.frameInset }): string {
  return `left:${mm(box.left - origin.left)};top:${mm(box.top - origin.top)};width:${mm(box.width)};height:${mm(box.height)}`;
}
