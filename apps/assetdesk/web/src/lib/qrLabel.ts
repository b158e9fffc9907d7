// The plain text an asset's QR label encodes.
import { isWorkInProgress, hasPendingAvailability, type Asset } from '../model/asset.ts';

export function displayDate(date: string | undefined | null): string {
  return date && /^\d{4}-\d{2}-\d{2}$/.test(date) ? `${date.slice(8, 10)}/${date.slice(5, 7)}/${date.slice(0, 4)}` : '—';
}

export function qrLabelText(asset: Asset, now: Date = new Date()): string {
  const status = asset.disposed ? 'Disposed' : isWorkInProgress(asset) || hasPendingAvailability(asset, now) ? 'Work in Progress' : 'Active';
  return [
    'Assetdesk',
    '',
    `Asset Code: ${asset.code}`,
    `Asset Name: ${asset.name}`,
    `Purchase Date: ${displayDate(asset.purchaseDate)}`,
    `Still Active: ${asset.disposed ? 'No' : 'Yes'}`,
    `Status: ${status}`,
  ].join('\n');
}
