// The native open-file dialog for a returned sheet: one PDF.
import { pickOnePdf, type Picked } from '../../lib/pickPdf.ts';

export type { Picked };

export function pickReturnedPdf(): Promise<Picked> {
  return pickOnePdf('Import a returned weekly-sheet PDF');
}
