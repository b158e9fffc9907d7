// The five tiles, the statuses of the six launch commands and the rules that combine
// them.
import { LAUNCH_COMMANDS, isLaunchCommand, type LaunchCommand, type ToolAvailability } from './commands.ts';

export interface ToolTile {
  id: 'adk' | 'lease' | 'tax' | 'sanitizer' | 'vat';
  command: LaunchCommand;
  label: string;
  description: string;
  detail?: string;
}

/** In display order; the number shown on a tile is its position, with two digits. */
export const TOOL_TILES: readonly ToolTile[] = [
  { id: 'adk', command: 'launch_adk', label: 'Assetdesk', description: 'Asset depreciation, tax and deferred tax' },
  { id: 'lease', command: 'launch_lease', label: 'Leasedesk', description: 'Lease accounting schedules' },
  { id: 'tax', command: 'launch_tax', label: 'Taxdesk', description: 'Company income tax computations' },
  {
    id: 'sanitizer',
    command: 'launch_sanitizer',
    label: 'Scrubber',
    description: 'Clean Excel files before AI use · Excel only',
  },
  {
    id: 'vat',
    command: 'launch_vat',
    label: 'Vatdesk',
    description: 'VAT reconciliations and diesel refund support',
    detail: 'Opens a chooser: Normal VAT or Fuelbook.',
  },
];

export function tileNumber(index: number): string {
  return String(index + 1).padStart(2, '0');
}

export type AvailabilityStatus = 'checking' | 'available' | 'unavailable' | 'unknown';

export interface ToolStatus {
  status: AvailabilityStatus;
  reason: string | null;
}

export type ToolStatuses = Record<LaunchCommand, ToolStatus>;

function allStatuses(status: AvailabilityStatus): ToolStatuses {
  const statuses = {} as ToolStatuses;
  for (const command of LAUNCH_COMMANDS) statuses[command] = { status, reason: null };
  return statuses;
}

/** All six "checking" with no reason: the page's first statuses. */
export function initialStatuses(): ToolStatuses {
  return allStatuses('checking');
}

/** All six "unknown": the statuses after a failed availability check. */
export function unknownStatuses(): ToolStatuses {
  return allStatuses('unknown');
}

/** Statuses from the availability reply; rows for other commands are ignored, a
 * command without a row stays "checking". */
export function statusesFromAvailability(rows: readonly ToolAvailability[]): ToolStatuses {
  const statuses = initialStatuses();
  for (const row of rows) {
    if (!row || !isLaunchCommand(row.command)) continue;
    statuses[row.command] = row.available
      ? { status: 'available', reason: null }
      : { status: 'unavailable', reason: typeof row.reason === 'string' ? row.reason : null };
  }
  return statuses;
}

/** The VAT tile's status from vatdesk's (V) and fuelbook's (D). */
export function combineVatStatus(vat: ToolStatus, diesel: ToolStatus): ToolStatus {
  if (vat.status === 'available' || diesel.status === 'available') return { status: 'available', reason: null };
  if (vat.status === 'checking' || diesel.status === 'checking') return { status: 'checking', reason: null };
  if (vat.status === 'unavailable' && diesel.status === 'unavailable') {
    return { status: 'unavailable', reason: vat.reason ?? diesel.reason ?? 'Vatdesk tools are not installed.' };
  }
  return { status: 'unknown', reason: null };
}

/** The status a tile shows: its own command's, or the combined one for the VAT tile. */
export function tileStatus(tile: ToolTile, statuses: ToolStatuses): ToolStatus {
  if (tile.id === 'vat') return combineVatStatus(statuses.launch_vat, statuses.launch_diesel);
  return statuses[tile.command];
}

/** Whether a tile counts as launching: the VAT tile for either of its two programs. */
export function tileIsLaunching(tile: ToolTile, launching: LaunchCommand | null): boolean {
  if (launching === null) return false;
  if (tile.id === 'vat') return launching === 'launch_vat' || launching === 'launch_diesel';
  return launching === tile.command;
}

export type ReadinessTone = 'warning' | 'checking' | 'unknown' | 'ready';

export interface ReadinessSummary {
  tone: ReadinessTone;
  label: string;
}

/** The footer's readiness indicator over the five tile statuses. */
export function readinessSummary(statuses: ToolStatuses): ReadinessSummary {
  const shown = TOOL_TILES.map((tile) => tileStatus(tile, statuses).status);
  if (shown.includes('unavailable')) return { tone: 'warning', label: 'Some tools unavailable' };
  if (shown.includes('checking')) return { tone: 'checking', label: 'Checking local tools' };
  if (shown.includes('unknown')) return { tone: 'unknown', label: 'Availability not checked' };
  return { tone: 'ready', label: 'Launcher ready' };
}

/** The alert for a refused click on an unavailable program. */
export function unavailableText(status: ToolStatus, label: string): string {
  return status.reason ?? `${label} is unavailable.`;
}
