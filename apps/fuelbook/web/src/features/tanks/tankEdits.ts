// Changes to a registered tank: its name, location and capacity, and whether it is in
// use. Its code, account and opening dip never change, and nothing is deleted.
import type { DieselDocument, LitreMovement, Tank } from '../../lib/model/document.ts';
import { openingDipLitres } from '../../lib/model/setup.ts';

export const LITRES_LIMIT = 10_000_000;

export interface TankEditDraft {
  name: string;
  location: string;
  capacityLitres: number;
}

// The edit's problems in the order the user reads them; empty when it may be saved.
export function tankEditErrors(tank: Tank, movements: readonly LitreMovement[], draft: TankEditDraft): string[] {
  const errors: string[] = [];
  if (!draft.name.trim()) errors.push('Tank name is required.');
  const capacity = draft.capacityLitres;
  if (!Number.isFinite(capacity) || capacity <= 0) errors.push('Capacity is required. Enter the tank size in litres (for example 5000).');
  else if (capacity > LITRES_LIMIT) errors.push('Capacity is unreasonably large. Enter litres, not millilitres.');
  else if (capacity < openingDipLitres(tank, movements)) errors.push('Capacity cannot be below the recorded opening dip.');
  return errors;
}

export function applyTankEdit(doc: DieselDocument, tankId: string, draft: TankEditDraft): DieselDocument {
  const tank = doc.tanks.find((t) => t.id === tankId);
  if (!tank) return doc;
  const name = draft.name.trim();
  return {
    ...doc,
    tanks: doc.tanks.map((t) => (t.id === tankId ? { ...t, name, location: draft.location.trim(), capacityLitres: draft.capacityLitres } : t)),
    accounts: doc.accounts.map((a) => (a.id === tank.accountId ? { ...a, label: name || tank.code } : a)),
  };
}

export function setTankActive(doc: DieselDocument, tankId: string, active: boolean): DieselDocument {
  const tank = doc.tanks.find((t) => t.id === tankId);
  if (!tank) return doc;
  return {
    ...doc,
    tanks: doc.tanks.map((t) => (t.id === tankId ? { ...t, active } : t)),
    accounts: doc.accounts.map((a) => (a.id === tank.accountId ? { ...a, active } : a)),
  };
}

// True when anything but the opening dip has been posted into or out of the tank.
export function tankHasActivity(tank: Tank, movements: readonly LitreMovement[]): boolean {
  return movements.some(
    (m) => m.status === 'posted' && m.type !== 'opening' && (m.sourceAccountId === tank.accountId || m.destinationAccountId === tank.accountId),
  );
}

export { tanksByCode } from '../../lib/model/setup.ts';
