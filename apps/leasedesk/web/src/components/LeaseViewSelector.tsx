// The detail page's layout choice: a compact drop-down built from a radio group.
import { useState } from 'react';

export type LeaseViewPreference = 'split' | 'full';

export const leaseViewOptions: ReadonlyArray<{ value: LeaseViewPreference; label: string; id: string }> = [
  { value: 'split', label: 'Split form & results', id: 'lease-view-option-split' },
  { value: 'full', label: 'Full form', id: 'lease-view-option-full' },
];

export function LeaseViewSelector({ value, onChange, title }: { value: string; onChange(value: LeaseViewPreference): void; title: string }) {
  const [open, setOpen] = useState(false);
  const current = leaseViewOptions.find((o) => o.value === value) ?? leaseViewOptions[0]!;
  return (
    <div
      className="relative"
      title={title}
      data-guide-target="lease-view-selector"
      onMouseEnter={() => setOpen(true)}
      onMouseLeave={() => setOpen(false)}
      onFocus={() => setOpen(true)}
      onBlur={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setOpen(false);
      }}
    >
      <button type="button" className="ldk-btn-secondary py-1.5 text-xs" aria-haspopup="true" aria-expanded={open}>
        {current.label}
        <span aria-hidden="true" className={`inline-block transition ${open ? 'rotate-180' : ''}`}>
          ▾
        </span>
      </button>
      {open && (
        <div role="radiogroup" aria-label="Lease workspace view" className="absolute right-0 z-40 mt-1 w-52 rounded-md border border-gray-200 bg-surface p-1 shadow-lg dark:border-slate-700 dark:bg-slate-900">
          {leaseViewOptions
            .filter((o) => o.value !== current.value)
            .map((o) => (
              <label key={o.value} htmlFor={o.id} className="flex cursor-pointer items-center gap-2 rounded px-2 py-1.5 text-sm hover:bg-gray-100 dark:hover:bg-slate-800">
                <input id={o.id} type="radio" name="lease-workspace-view" value={o.value} checked={false} onChange={() => onChange(o.value)} />
                {o.label}
              </label>
            ))}
        </div>
      )}
    </div>
  );
}
