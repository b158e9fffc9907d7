// What the Assets and Activities pages share around their own content: the state handed
// from the page to its list and detail views, the page's error and message lines, the
// filter fields, a form's message list and the keyboard opening of a register row.
import type { KeyboardEvent } from 'react';
import { SelectField } from '../../components/SelectField.tsx';
import type { DieselDocument } from '../../lib/model/document.ts';
import type { Navigate } from './RegisterDisplay.tsx';
import type { useRegisterScope } from './useRegisterScope.ts';

export interface RegisterViewProps {
  register: ReturnType<typeof useRegisterScope>;
  error: string | null;
  setError: (e: string | null) => void;
  message: string | null;
  setMessage: (m: string | null) => void;
  doc: DieselDocument;
  updateDoc: (change: (d: DieselDocument) => DieselDocument) => void;
  navigate: Navigate;
}

export function Notices({ error, message }: Pick<RegisterViewProps, 'error' | 'message'>) {
  return (
    <>
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      {message ? <p role="status" className="text-sm text-muted">{message}</p> : null}
    </>
  );
}

/** A filter of a register list; its element id is the prefix and the label in lower case with hyphens. */
export function FilterField({ prefix, label, value, onChange, options }: {
  prefix: string; label: string; value: string; onChange: (v: string) => void; options: readonly string[];
}) {
  const id = `${prefix}-${label.toLowerCase().replace(/ /g, '-')}`;
  return (
    <div className="space-y-1">
      <label className="label" htmlFor={id}>{label}</label>
      <SelectField id={id} ariaLabel={label} value={value} onChange={onChange} options={options.map((o) => ({ value: o, label: o }))} />
    </div>
  );
}

/** Enter or Space on a register row opens it. */
export function openOnKey(open: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    open();
  };
}

export function FormMessages({ messages }: { messages: readonly string[] }) {
  if (messages.length === 0) return null;
  return <ul role="alert" className="list-disc pl-5 text-sm text-red-700">{messages.map((m) => <li key={m}>{m}</li>)}</ul>;
}
