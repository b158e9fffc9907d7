// The optional register of operators on the Activities page.
import { useState } from 'react';
import { ActionButton } from '../../components/ActionButton.tsx';
import type { DieselDocument, Operator } from '../../lib/model/document.ts';
import { newId } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { addOperator, operatorsInOrder, renameOperator, setOperatorActive, type OperatorChange } from './operatorRegister.ts';

type Editing = { mode: 'add' } | { mode: 'edit'; operator: Operator } | null;

export function OperatorRegister() {
  const { doc, updateDoc } = useDocument();
  const [editing, setEditing] = useState<Editing>(null);
  const [code, setCode] = useState('');
  const [name, setName] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [status, setStatus] = useState<string | null>(null);

  const open = (next: Editing) => {
    setEditing(next);
    setCode(next?.mode === 'edit' ? next.operator.code : '');
    setName(next?.mode === 'edit' ? next.operator.name : '');
    setError(null);
    setStatus(null);
  };

  /** Runs the change on the shown document for its message, then on the latest as one change. */
  const apply = (change: (d: DieselDocument) => OperatorChange, done: (c: Extract<OperatorChange, { ok: true }>) => string): boolean => {
    const preview = change(doc);
    if (!preview.ok) {
      setError(preview.message);
      setStatus(null);
      return false;
    }
    updateDoc((latest) => {
      const result = change(latest);
      return result.ok ? result.doc : latest;
    });
    setError(null);
    setStatus(done(preview));
    return true;
  };

  const save = () => {
    if (editing?.mode === 'edit') {
      const id = editing.operator.id;
      if (apply((d) => renameOperator(d, id, name), (c) => `${c.operator.code} operator name updated.`)) setEditing(null);
      return;
    }
    const id = newId('operator');
    if (apply((d) => addOperator(d, { code, name }, id), (c) => `Added operator ${c.operator.code}.`)) setEditing(null);
  };

  const toggle = (operator: Operator) => {
    const active = !operator.active;
    const ok = apply((d) => setOperatorActive(d, operator.id, active), (c) => `${c.operator.code} ${active ? 'reactivated' : 'deactivated'}. Retained history was preserved.`);
    if (ok && editing?.mode === 'edit' && editing.operator.id === operator.id) setEditing(null);
  };

  const operators = operatorsInOrder(doc.operators);
  const activeCount = doc.operators.filter((o) => o.active).length;
  return (
    <section className="space-y-3 border border-line bg-surface p-4" data-guide-target="operator-register" aria-labelledby="operators-heading">
      <div className="flex items-center gap-2">
        <h2 id="operators-heading" className="text-lg font-semibold text-ink">Operators</h2>
        <span className="status status-muted">Optional</span>
      </div>
      <p className="text-sm text-muted">Add the people who may appear on weekly sheets. Active operator codes become choices in Sheet Capture; the operator field itself remains optional.</p>
      <p className="text-sm text-muted">Codes stay fixed after saving because retained capture and movement history refers to them.</p>
      <div className="flex items-center justify-between gap-3">
        <span className="text-sm text-muted">{activeCount} active · {doc.operators.length - activeCount} inactive</span>
        <ActionButton size="sm" onClick={() => open({ mode: 'add' })}>Add operator</ActionButton>
      </div>
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      {status ? <p role="status" className="text-sm text-muted">{status}</p> : null}
      {editing ? (
        <div className="space-y-2 border border-line p-3">
          <p className="font-semibold text-ink">{editing.mode === 'add' ? 'Add an operator' : `Edit ${editing.operator.code}`}</p>
          <div className="grid gap-3 md:grid-cols-2">
            <div className="space-y-1">
              <label className="label" htmlFor="operator-code">Operator code</label>
              <input id="operator-code" className="input uppercase" placeholder="e.g. OP01" value={code} disabled={editing.mode === 'edit'} onChange={(e) => setCode(e.target.value)} />
            </div>
            <div className="space-y-1">
              <label className="label" htmlFor="operator-name">Operator name</label>
              <input id="operator-name" className="input" placeholder="Name shown in capture and history" value={name} onChange={(e) => setName(e.target.value)} />
            </div>
          </div>
          <div className="flex gap-2">
            <button type="button" className="btn-primary" onClick={save}>{editing.mode === 'add' ? 'Save operator' : 'Save name'}</button>
            <button type="button" className="btn-secondary" onClick={() => open(null)}>Cancel</button>
          </div>
        </div>
      ) : null}
      {operators.length === 0 ? (
        <p className="text-sm text-muted">No operators yet. Add one now, or leave the optional operator field blank during weekly-sheet capture.</p>
      ) : (
        <table className="w-full text-sm">
          <thead><tr>{['Code', 'Operator name', 'Status', 'Actions'].map((h) => <th key={h} className="th">{h}</th>)}</tr></thead>
          <tbody>
            {operators.map((o) => (
              <tr key={o.id}>
                <td className="td font-semibold">{o.code}</td>
                <td className="td">{o.name}</td>
                <td className="td">{o.active ? 'Active' : 'Inactive'}</td>
                <td className="td">
                  <div className="flex gap-2">
                    <button type="button" className="btn-secondary" aria-label={`Edit operator ${o.code}`} onClick={() => open({ mode: 'edit', operator: o })}>Edit name</button>
                    <button type="button" className="btn-secondary" aria-label={`${o.active ? 'Deactivate' : 'Reactivate'} operator ${o.code}`} onClick={() => toggle(o)}>
                      {o.active ? 'Deactivate' : 'Reactivate'}
                    </button>
                  </div>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
