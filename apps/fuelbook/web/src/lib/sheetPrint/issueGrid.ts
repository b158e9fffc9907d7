// The issue grid of an issue page: one header row and one row per printed row number,
// twelve equal columns; date, asset and litres are combs written one character a box.
import { combFields } from '../model/sheets.ts';
import { GRID_SCALE, printLayout, rowHeightOf } from './layout.ts';

type Cell = 'row' | 'comb' | 'free' | 'void';

const COLUMNS: readonly { header: string; className: string; cell: Cell; comb?: keyof typeof combFields }[] = [
  { header: 'ROW', className: 'c-row', cell: 'row' },
  { header: 'DATE', className: 'c-date', cell: 'comb', comb: 'date' },
  { header: 'TIME', className: 'c-time', cell: 'free' },
  { header: 'ASSET CODE / REG', className: 'c-asset', cell: 'comb', comb: 'assetCode' },
  { header: 'LITRES', className: 'c-litres', cell: 'comb', comb: 'litres' },
  { header: 'HOUR METER / ODO', className: 'c-meter', cell: 'free' },
  { header: 'ACTIVITY / PURPOSE', className: 'c-activity', cell: 'free' },
  { header: 'FIELD / BLOCK', className: 'c-field', cell: 'free' },
  { header: 'OPERATOR', className: 'c-operator', cell: 'free' },
  { header: 'NOTES / REPLACES', className: 'c-notes', cell: 'free' },
  { header: 'VOID<br>X', className: 'c-void', cell: 'void' },
  { header: 'INIT.', className: 'c-init', cell: 'free' },
];

const two = (n: number) => String(n).padStart(2, '0');

function comb(field: keyof typeof combFields): string {
  const { boxes, hint } = combFields[field];
  return `<div class="comb" data-hint="${hint}">${'<i></i>'.repeat(boxes)}</div>`;
}

function cell(column: (typeof COLUMNS)[number], row: number): string {
  const body =
    column.cell === 'row' ? two(row)
      : column.cell === 'comb' ? comb(column.comb!)
        : column.cell === 'void' ? '<div class="void-box"></div>'
          : '<div class="free"></div>';
  return `<td class="${column.className}">${body}</td>`;
}

/** Rows `rowStart` to `rowEnd` (to `rowStart` alone when `rowEnd` is 0); `pageNumber` picks the row height. */
export function issueGridHtml(rowStart: number, rowEnd: number, pageNumber: number): string {
  const last = rowEnd === 0 ? rowStart : rowEnd;
  const rows: string[] = [];
  for (let row = rowStart; row <= last; row++) {
    rows.push(`<tr data-row="${two(row)}">${COLUMNS.map((c) => cell(c, row)).join('')}</tr>`);
  }
  // Every row is its own grid track of the page's row height: no rounding adds up down the page.
  const tracks = `grid-template-rows: ${printLayout.gridHeaderHeight * GRID_SCALE}mm repeat(${rows.length}, ${Number((rowHeightOf(pageNumber) * GRID_SCALE).toFixed(4))}mm)`;
  const head = COLUMNS.map((c) => `<th>${c.header}</th>`).join('');
  return (
    `<table class="issue-grid" style="${tracks}" data-region="issue-grid" data-row-start="${rowStart}" data-row-end="${rowEnd}">` +
    `<thead><tr>${head}</tr></thead><tbody>${rows.join('')}</tbody></table>`
  );
}
