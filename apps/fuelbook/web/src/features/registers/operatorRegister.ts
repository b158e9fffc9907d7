// The optional register of operators who may appear on weekly sheets. A code is fixed
// once saved because capture rows and movements keep it.
import type { DieselDocument, Operator } from '../../lib/model/document.ts';
import { hasUnpostedCaptureUse } from './registerGuards.ts';

export type OperatorChange = { ok: true; doc: DieselDocument; operator: Operator } | { ok: false; message: string };

export function addOperator(doc: DieselDocument, values: { code: string; name: string }, id: string): OperatorChange {
  const code = values.code.trim().toUpperCase();
  const name = values.name.trim();
  if (!code) return { ok: false, message: 'Operator code is required.' };
  if (!name) return { ok: false, message: 'Operator name is required.' };
  if (doc.operators.some((o) => (o.code ?? '').trim().toUpperCase() === code)) return { ok: false, message: `Operator code ${code} is already in use.` };
  const operator: Operator = { id, code, name, active: true };
  return { ok: true, doc: { ...doc, operators: [...doc.operators, operator] }, operator };
}

export function renameOperator(doc: DieselDocument, operatorId: string, name: string): OperatorChange {
  const current = doc.operators.find((o) => o.id === operatorId);
  if (!current) return { ok: false, message: 'Operator was not found.' };
  if (!name.trim()) return { ok: false, message: 'Operator name is required.' };
  const operator = { ...current, name: name.trim() };
  return { ok: true, doc: { ...doc, operators: doc.operators.map((o) => (o.id === operatorId ? operator : o)) }, operator };
}

export function setOperatorActive(doc: DieselDocument, operatorId: string, active: boolean): OperatorChange {
  const current = doc.operators.find((o) => o.id === operatorId);
  if (!current) return { ok: false, message: 'Operator was not found.' };
  if (!active && hasUnpostedCaptureUse(doc, current.code, 'operatorCode')) {
    return { ok: false, message: `${current.code} is used in an unposted capture row. Correct or post that row before deactivating the operator.` };
  }
  const operator = { ...current, active };
  return { ok: true, doc: { ...doc, operators: doc.operators.map((o) => (o.id === operatorId ? operator : o)) }, operator };
}

/** The extra choice for a capture row whose saved operator is not an active register code. */
export function operatorOptionForSavedValue(operators: readonly Operator[], saved: string): { value: string; label: string } | null {
  if (!saved || !saved.trim()) return null;
  if (operators.some((o) => o.active && o.code === saved)) return null;
  const match = operators.find((o) => (o.code ?? '').trim().toLowerCase() === saved.trim().toLowerCase());
  if (match) return { value: saved, label: `${match.code} · ${match.name} (${match.active ? 'saved value' : 'inactive'})` };
  return { value: saved, label: `${saved.trim()} · Not in operator register` };
}

/** Active first, then by code. */
export function operatorsInOrder(operators: readonly Operator[]): Operator[] {
  return operators.slice().sort((a, b) => Number(b.active) - Number(a.active) || (a.code < b.code ? -1 : a.code > b.code ? 1 : 0));
}
