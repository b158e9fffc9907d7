// Whether the first rows of a sheet hold a header an asset register would have.
import { cellText } from '../import/cellText.ts';
import { buildHeaderMap } from '../import/importHeaders.ts';

const IDENTITY = ['name', 'code'];
const BALANCE = ['purchaseDate', 'takeOnAccDepreciation', 'takeOnCarryingAmount'];

/** True when some row maps a cost, a description or reference, and a date or balance column. */
export function hasHeaderCandidate(rows: readonly (readonly unknown[])[]): boolean {
  return rows.some((row) => {
    const { map } = buildHeaderMap(row.map(cellText));
    return map.has('cost') && IDENTITY.some((field) => map.has(field)) && BALANCE.some((field) => map.has(field));
  });
}
