// The asset class a sheet's name gives, through the import's class matcher.
import { matchAssetClass } from '../import/matchAssetClass.ts';

export type NameClass = { kind: 'class'; assetClass: string } | { kind: 'ambiguous' } | null;

export function sheetNameClass(name: string): NameClass {
  const match = matchAssetClass(name.trim());
  if (match?.kind === 'match') return { kind: 'class', assetClass: match.assetClass };
  if (match?.kind === 'ambiguous') return { kind: 'ambiguous' };
  return null;
}
