// Moving an asset to another class, changing nothing else.
import { changeTimestamp, type Asset } from '../model/asset.ts';
import { ASSET_CLASS_ORDER, LAND, WIP_CLASS } from '../model/assetClasses.ts';
import type { RuleAnswer } from './estimateChange.ts';

export interface ReclassifyRequest {
  newAssetClass?: string;
  reason: string;
}

/** Replaces the asset's entry in the list and answers [true, the confirmation], or
 * [false, the first broken rule] changing nothing. */
export function reclassifyAsset(assets: Asset[], code: string, request: ReclassifyRequest, now: Date = new Date()): RuleAnswer {
  const reason = (request.reason ?? '').trim();
  if (reason === '') return [false, 'A reason for the reclassification is required.'];
  const index = assets.findIndex((a) => String(a.code).toLowerCase() === String(code).toLowerCase());
  if (index < 0) return [false, `No asset found with code ${code}.`];
  const asset = assets[index]!;
  if (asset.disposed) return [false, 'Cannot reclassify a disposed asset.'];
  if (asset.assetClass === WIP_CLASS) {
    return [
      false,
      `${asset.code} is in ${asset.assetClass} and cannot be reclassified here: that would bypass WIP capitalisation and leave the asset with no transfer date, so it would depreciate and claim from its purchase date instead of the date it was brought into use. Use the WIP capitalisation path to capitalise it into its final class.`,
    ];
  }
  const destination = request.newAssetClass ?? '';
  if (destination === '') return [false, 'Select the asset class to move this asset to.'];
  if (!ASSET_CLASS_ORDER.includes(destination)) return [false, `"${destination}" is not a Tolvar asset class.`];
  if (destination === asset.assetClass) return [false, `${asset.code} is already classified as ${destination}.`];
  if (destination === LAND || destination === WIP_CLASS) {
    return [
      false,
      `${destination} cannot be a reclassification destination: it does not depreciate, so moving a depreciating asset there would wipe its depreciation charge and restate its carrying amount. Use the correct mechanism for that change.`,
    ];
  }
  assets[index] = {
    ...asset,
    assetClass: destination,
    changeHistory: [
      ...(asset.changeHistory ?? []),
      { timestamp: changeTimestamp(now), field: 'assetClass', oldValue: asset.assetClass, newValue: destination, reason },
    ],
  };
  return [
    true,
    `${asset.code} reclassified from ${asset.assetClass} to ${destination}. Cost, useful life, residual and tax treatment are unchanged, and the asset code keeps its original prefix.`,
  ];
}
