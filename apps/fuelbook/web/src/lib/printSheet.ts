// Printing a weekly sheet: the sheet's HTML gains a hint strip and an automatic print
// call; inside the desktop program the native side writes it to the data folder and
// opens it with the default application, in a plain browser a hidden frame prints it.
import { errorText, isDesktopShell } from '@tolvar/web/bridge';
import type { Call } from '../commands.ts';

export type PrintResult =
  | { ok: true; mode: 'desktop'; path: string }
  | { ok: true; mode: 'browser' }
  | { ok: false; message: string };

const HINT =
  '<div class="no-print print-hint" style="font-family: system-ui, -apple-system, \'Segoe UI\', sans-serif; ' +
  'padding: 12px 16px; background: #f4f3ec; border-bottom: 1px solid #ccc; color: #0f1b2d; font-size: 14px;">' +
  '<strong>Tolvar week sheet ready.</strong> If the print dialog does not appear, press <kbd>⌘P</kbd> (Mac) or ' +
  '<kbd>Ctrl+P</kbd>, then choose <em>Save as PDF</em> or your printer. Use <em>Landscape A4</em> and turn off ' +
  'headers/footers for a clean scan sheet.</div>';
const STYLE = '<style>@media print { .no-print { display: none !important; } }</style>';
const SCRIPT =
  '<script>(function () { function go() { setTimeout(function () { try { window.focus(); window.print(); } ' +
  "catch (e) {} }, 450); } if (document.readyState === 'complete') { go(); } else { " +
  "window.addEventListener('load', go); } })();</script>";

/** The sheet with the print hint (shown on screen, hidden in print) and the automatic print call. */
export function decoratePrintHtml(html: string): string {
  if (!html.includes('</body>')) return STYLE + HINT + html + SCRIPT;
  let out = html.includes('</head>') ? html.replace('</head>', `${STYLE}</head>`) : STYLE + html;
  out = out.replace(/<body([^>]*)>/, (body) => body + HINT);
  if (!/<body[^>]*>/.test(html)) out = HINT + out;
  return out.replace('</body>', `${SCRIPT}</body>`);
}

export interface PrintOptions {
  /** The command caller (the native bridge by default, loaded on first use). */
  call?: Call;
  /** The page's document, for printing in the browser (the global one by default). */
  document?: Document;
  /** The page's window, for a new window when the frame cannot print. */
  window?: Window;
}

async function nativeCall(): Promise<Call> {
  return (await import('../commands.ts')).call;
}

function printInBrowser(html: string, doc: Document, win: Window): boolean {
  const frame = doc.createElement('iframe');
  frame.title = 'Print preview';
  Object.assign(frame.style, {
    position: 'fixed', right: '0', bottom: '0', width: '0', height: '0', border: '0', opacity: '0',
    pointerEvents: 'none',
  });
  doc.body.appendChild(frame);
  const frameWindow = frame.contentWindow;
  const frameDocument = frameWindow?.document;
  if (!frameWindow || !frameDocument) {
    frame.remove();
    const opened = win.open('', '_blank', 'noopener,noreferrer');
    if (!opened) return false;
    opened.document.write(html);
    opened.document.close();
    return true;
  }
  frameDocument.open();
  frameDocument.write(html);
  frameDocument.close();
  setTimeout(() => {
    try {
      frameWindow.focus();
      frameWindow.print();
    } catch {
      // The frame's own dialog failing leaves nothing to undo.
    }
    setTimeout(() => frame.remove(), 2000);
  }, 250);
  return true;
}

/** Prints a sheet: through the native side when the program runs in its window, else in the page. */
export async function printSheetHtml(html: string, sheetId: string, options: PrintOptions = {}): Promise<PrintResult> {
  const decorated = decoratePrintHtml(html);
  if (options.call || isDesktopShell()) {
    try {
      const call = options.call ?? (await nativeCall());
      const path = await call('open_sheet_print_html', { html: decorated, suggestedName: sheetId });
      return { ok: true, mode: 'desktop', path };
    } catch (error) {
      return { ok: false, message: errorText(error) };
    }
  }
  const doc = options.document ?? (typeof document === 'undefined' ? undefined : document);
  const win = options.window ?? (typeof window === 'undefined' ? undefined : window);
  if (doc && win && printInBrowser(decorated, doc, win)) return { ok: true, mode: 'browser' };
  return { ok: false, message: 'Could not open the print dialog. Allow pop-ups and try again.' };
}
