export { buildSheetPrintHtml, capacityTextOf, weekLabelOf, type SheetPrintMeta } from './buildSheetPrintHtml.ts';
export { barcodeSvg, qrSvgDataUrl } from './codes.ts';
export { closeFields, printLayout, returnedPageBoxFractions, rowHeightOf } from './layout.ts';
export { HINT_COLOUR } from './printStyle.ts';
