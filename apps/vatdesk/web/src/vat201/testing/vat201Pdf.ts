// VAT201 return PDFs for the tests, made with pdf-lib: A4 pages of text lines, each line
// one drawn text, so pdf.js gives them back as lines. A return is declared (header and
// boxes, each box printed in one of the four layouts a return uses) and drawn; every
// variant a test needs is a change to the declaration, not a hand-drawn file.
import { PDFDocument, StandardFonts } from 'pdf-lib';

/** How a box line is printed: box then amount, box then R, amount then box, R then amount. */
export type BoxLayout = 'box-amount-r' | 'box-r-amount' | 'amount-box-r' | 'r-amount-box';

export interface DeclaredBox {
  code: string;
  /** The amount as printed, e.g. "1 000.00" or "(9 000.00)". */
  amount: string;
  layout?: BoxLayout;
}

export interface DeclaredReturn {
  period: string;
  vatNumber: string;
  /** Printed on its own "Trading Name" line when given. */
  tradingName?: string;
  /** Printed as "Other Name … VAT Reg No. …" when given. */
  otherName?: string;
  boxes: DeclaredBox[];
  /** Lines printed after the boxes. */
  extra?: string[];
}

export function boxLine(box: DeclaredBox): string {
  switch (box.layout ?? 'box-amount-r') {
    case 'box-amount-r':
      return `${box.code} ${box.amount} R`;
    case 'box-r-amount':
      return `${box.code} R ${box.amount} Declared value`;
    case 'amount-box-r':
      return `${box.amount} ${box.code} R`;
    case 'r-amount-box':
      return `R ${box.amount} ${box.code} Declared value`;
  }
}

export function returnLines(declared: DeclaredReturn): string[] {
  return [
    'VAT201 Declaration',
    `Tax Period (CCYYMM) ${declared.period}`,
    `VAT Reg No. ${declared.vatNumber}`,
    ...(declared.tradingName !== undefined ? [`Trading Name ${declared.tradingName}`] : []),
    ...(declared.otherName !== undefined ? [`Other Name ${declared.otherName} VAT Reg No. ${declared.vatNumber}`] : []),
    ...declared.boxes.map(boxLine),
    ...(declared.extra ?? []),
  ];
}

/** A return that adds up: output 15 000, input 6 000, payable 9 000. */
export function balancedReturn(period = '202506', vatNumber = '4123456789'): DeclaredReturn {
  return {
    period,
    vatNumber,
    boxes: [
      { code: '1', amount: '100 000.00' },
      { code: '4', amount: '15 000.00' },
      { code: '13', amount: '15 000.00' },
      { code: '14', amount: '2 000.00' },
      { code: '15', amount: '4 000.00' },
      { code: '19', amount: '6 000.00' },
      { code: '20', amount: '9 000.00' },
      { code: '38', amount: '9 000.00' },
    ],
  };
}

/** One page per list of lines, 20 points apart from the top. */
export async function linesPdf(pages: readonly (readonly string[])[]): Promise<Uint8Array> {
  const doc = await PDFDocument.create();
  const font = await doc.embedFont(StandardFonts.Helvetica);
  for (const lines of pages) {
    const page = doc.addPage([595, 842]);
    lines.forEach((line, i) => page.drawText(line, { x: 50, y: 800 - i * 20, size: 11, font }));
  }
  return doc.save();
}

export function returnPdf(declared: DeclaredReturn): Promise<Uint8Array> {
  return linesPdf([returnLines(declared)]);
}
