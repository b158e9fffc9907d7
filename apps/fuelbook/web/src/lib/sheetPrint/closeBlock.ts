// The close page's weekly close and handover block. Every writing line and tick box
// sits on the close-page field the reader cuts out, with its label outside that field.
import { closeFields, printLayout as L, returnedPageBoxFractions, returnedPageBoxSize, type MmBox } from './layout.ts';
import { placeAt } from './html.ts';

const ORIGIN = { left: L.frameInset, top: L.gridTop };
const at = (box: MmBox) => placeAt(box, ORIGIN);
const THIRD = L.frameWidth / 3;
const COL = [0, 1, 2].map((i) => L.frameInset + i * THIRD);
const ROW_A = { top: 60.2, height: 17.8 };
const ROW_B = { top: 78, height: 17 };
const SPLIT = L.frameInset + (L.frameWidth * 1.6) / 2.6;

const label = (text: string, left: number, top: number, width: number, className = 'label') =>
  `<div class="${className}" style="${at({ left, top, width, height: 3.2 })}">${text}</div>`;

/** A writing line over the field: its 1 pt rule lies just below the field, outside the reader's crop. */
const line = (field: MmBox) => `<div class="line" style="${at({ ...field, height: field.height + 0.4 })}"></div>`;

function closeCell(text: string, column: number, row: typeof ROW_A, office: boolean, fields: MmBox[]): string {
  const cls = `close-cell${office ? ' office' : ''}${column === 2 ? ' last' : ''}`;
  return (
    `<div class="${cls}" style="${at({ left: COL[column]!, top: row.top, width: THIRD, height: row.height })}"></div>` +
    label(text, COL[column]! + 2, row.top + 1, THIRD - 4) +
    fields.map(line).join('')
  );
}

function returnedPageBoxes(): string {
  const field = closeFields.pagesReturned;
  const size = returnedPageBoxSize;
  const top = field.top + (field.height - size) / 2;
  return returnedPageBoxFractions
    .map((fraction, i) => {
      const centre = field.left + fraction * field.width;
      return (
        `<div class="box" data-page-box="${i + 1}" style="${at({ left: centre - size / 2, top, width: size, height: size })}"></div>` +
        `<div class="box-label" style="${at({ left: centre - 2, top: field.top + field.height + 0.6, width: 4, height: 3 })}">${i + 1}</div>`
      );
    })
    .join('');
}

const OFFICE_TICKS = ['Scanned', 'Imported', 'OCR reviewed', 'Posted', 'Reviewed'];

export function closeBlockHtml(): string {
  const f = closeFields;
  const parts = [
    `<div class="close-title" style="${at({ left: L.frameInset, top: L.gridTop, width: L.frameWidth, height: ROW_A.top - L.gridTop })}">WEEKLY CLOSE AND HANDOVER</div>`,
    closeCell('OPENING PHYSICAL STOCK (office)', 0, ROW_A, true, [f.openingPhysicalLitres]),
    closeCell('TOTAL LITRES ISSUED (office)', 1, ROW_A, true, [f.paperIssuedLitres]),
    closeCell('EXPECTED CLOSING (office)', 2, ROW_A, true, [f.paperExpectedClosingLitres]),
    closeCell('CLOSING PHYSICAL DIP / READING', 0, ROW_B, false, [f.physicalClosingLitres]),
    closeCell('VARIANCE (office)', 1, ROW_B, true, [f.paperVarianceLitres]),
    closeCell('CLOSING READING DATE / TIME', 2, ROW_B, false, [f.closingReadingDate, f.closingReadingTime]),
    `<div class="office-area" style="${at({ left: SPLIT, top: 95, width: L.frameInset + L.frameWidth - SPLIT, height: 43 })}"></div>`,
    label('FOREMAN / TANK CONTROLLER', 9, 96, 166, 'heading'),
    `<div class="statement" style="${at({ left: 9, top: 99.6, width: 168, height: 8.4 })}">I confirm that all known diesel issues from this tank for the stated week were entered on this sheet and that the closing dip above was taken on the stated date.</div>`,
    label('NAME', f.foremanName.left, 109.2, f.foremanName.width),
    label('SIGNATURE', f.signaturePresent.left, 109.2, f.signaturePresent.width),
    label('DATE HANDED TO OFFICE', f.handedToOfficeDate.left, 109.2, f.handedToOfficeDate.width),
    line(f.foremanName),
    line(f.signaturePresent),
    line(f.handedToOfficeDate),
    `<div class="label two-lines" style="${at({ left: 9, top: 125.3, width: 22, height: 6.4 })}">PAGES<br>RETURNED</div>`,
    returnedPageBoxes(),
    label('OFFICE USE ONLY', 183, 96, 103, 'heading'),
    `<div class="ticks" style="${at({ left: 183, top: 100.5, width: 104, height: 5 })}">${OFFICE_TICKS.map((t) => `<span>${t} <b></b></span>`).join('')}</div>`,
    label('OFFICE RECEIVED BY', 183, 107.8, 103),
    line(f.officeReceivedBy),
    label('RECEIVED DATE', 183, 122.7, 103),
    line(f.officeReceivedDate),
  ];
  return `<div class="close" data-region="close">${parts.join('')}</div>`;
}
