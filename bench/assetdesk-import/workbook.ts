// The import benchmarks' workbook: `count` generated assets spread over 10 class tabs
// (a tenth each), with code, description, purchase date, cost, residual value, useful
// life and tax treatment.
import { generateAssets } from '../../apps/assetdesk/web/src/engine/generatedRegister.ts';
import { sheetJsWorkbook, type SheetSpec } from '../../apps/assetdesk/web/src/import/testWorkbooks.ts';

const CLASSES = [
  'Computer', 'Machinery', 'Motor vehicles', 'Furniture & fittings', 'Office equipment', 'Buildings',
  'Security systems', 'Shopfitting & signage', 'Kitchen & catering equipment', 'Solar & renewable energy plant',
];
const HEADERS = ['Reference/Code', 'Description', 'Purchase Date (YYYY-MM-DD)', 'Cost', 'Residual Value', 'Useful Life (years)', 'Tax Treatment'];

export function importWorkbook(count: number): { bytes: Uint8Array; sheets: SheetSpec[] } {
  const assets = generateAssets(count, 20261215, 2);
  const perTab = Math.ceil(count / CLASSES.length);
  const sheets: SheetSpec[] = CLASSES.map((name, c) => ({
    name,
    rows: [
      HEADERS,
      ...assets.slice(c * perTab, (c + 1) * perTab).map((a, i) => [
        `${name.slice(0, 4).toUpperCase()}${String(i + 1).padStart(4, '0')}`,
        `${a.name} ${i}`,
        { date: a.purchaseDate && a.purchaseDate < '2026-01-01' ? a.purchaseDate : '2024-04-01' },
        a.cost ?? 1000,
        0,
        7,
        '11(e)',
      ]),
    ],
  }));
  return { bytes: sheetJsWorkbook(sheets), sheets };
}
