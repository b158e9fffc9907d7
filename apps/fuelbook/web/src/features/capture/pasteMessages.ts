// What the capture screen says about a paste.
import type { CaptureDraft } from '../../lib/capture/paste.ts';

export const PASTE_HINT =
  'Paste from Excel: date, asset, litres, meter, operator, activity. An explicit header can also include time. Empty rows are ignored.';
export const CLIPBOARD_UNREADABLE = 'Could not read the clipboard. Use Ctrl/Cmd+V in the grid, or allow clipboard access.';

export function pasteMessages(drafts: readonly CaptureDraft[], hadHeader: boolean): { message: string; status: string } {
  const n = drafts.length;
  const rows = `${n} draft row${n === 1 ? '' : 's'}`;
  const note = drafts.flatMap((d) => d.parseNotes)[0];
  return {
    message: `Pasted ${rows}${hadHeader ? ' (header row detected)' : ''}. Review the rows, then validate the sheet.`,
    status: note ? `${note} Rows remain a draft until validation and posting.` : `Pasted ${rows}. Validate the current draft before posting.`,
  };
}
