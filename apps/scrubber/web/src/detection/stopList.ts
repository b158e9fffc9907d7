// Accounting terms that are never a client's name, however they are labelled.
import { normalizeGeneral } from '../vault/entityTypes.ts';

const STOP_LIST: ReadonlySet<string> = new Set([
  'revenue', 'sales', 'debtors', 'creditors', 'trade receivables', 'trade payables',
  'trade and other receivables', 'trade and other payables', 'ppe', 'property, plant and equipment',
  'property plant and equipment', 'fixed assets', 'inventory', 'inventories', 'biological assets', 'cash',
  'bank', 'cash and cash equivalents', 'vat', 'depreciation', 'amortisation', 'amortization', 'tax',
  'taxation', 'income tax', 'deferred tax', 'loan', 'loans', 'intercompany', 'related party',
  'related parties', 'director loan', 'directors loan', 'asset class', 'farm equipment', 'delivery vehicle',
  'delivery vehicles', 'computer equipment', 'office equipment', 'buildings', 'land', 'land and buildings',
  'vehicles', 'motor vehicles', 'cost', 'accumulated depreciation', 'carrying amount', 'useful life',
  'residual value', 'total', 'subtotal', 'balance', 'opening balance', 'closing balance', 'current assets',
  'non-current assets', 'current liabilities', 'non-current liabilities', 'equity', 'retained earnings',
  'share capital', 'gross profit', 'net profit', 'profit before tax', 'interest', 'interest received',
  'interest paid', 'salaries', 'wages', 'salaries and wages', 'rent', 'insurance', 'repairs and maintenance',
  'bank charges', 'audit fees', 'accounting fees', 'general expenses', 'sundry expenses',
]);

export const STOP_LIST_SIZE = STOP_LIST.size;

export function isStopListed(text: string): boolean {
  return STOP_LIST.has(normalizeGeneral(text));
}
