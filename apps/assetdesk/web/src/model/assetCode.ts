// New asset codes: the class prefix and the next number, four digits at least.
import { classDefinition } from './assetClasses.ts';
import type { Asset } from './asset.ts';

export function allocateAssetCode(assets: readonly Pick<Asset, 'code'>[], className: string): string {
  const prefix = classDefinition(className)?.prefix ?? 'UNKN';
  let largest = 0;
  for (const { code } of assets) {
    if (typeof code !== 'string' || !code.startsWith(prefix)) continue;
    const rest = code.slice(prefix.length);
    if (!/^\d+$/.test(rest)) continue;
    largest = Math.max(largest, Number(rest));
  }
  return prefix + String(largest + 1).padStart(4, '0');
}
