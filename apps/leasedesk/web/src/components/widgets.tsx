// Small pieces the register and disclosure pages share: a figure panel, a titled
// table and a button with a sliding arrow tray.
import type { ButtonHTMLAttributes, ReactNode } from 'react';

export function StatPanel({ label, value, hint }: { label: string; value: ReactNode; hint?: ReactNode }) {
  return (
    <div className="ldk-metric">
      <p className="ldk-section-title">{label}</p>
      <p className="mt-1 text-2xl font-bold tabular-nums text-ink dark:text-slate-100">{value}</p>
      {hint && <p className="mt-1 text-xs text-gray-500 dark:text-slate-400">{hint}</p>}
    </div>
  );
}

export function DisclosureTable({ title, headers, rows }: { title: string; headers: readonly string[]; rows: ReadonlyArray<readonly ReactNode[]> }) {
  return (
    <div className="flex flex-col gap-2">
      <h4 className="text-sm font-semibold text-ink dark:text-slate-100">{title}</h4>
      <div className="ldk-table-wrap">
        <table className="w-full min-w-[480px] text-sm" aria-label={title}>
          <thead>
            <tr className="bg-paper text-[11px] uppercase tracking-[0.08em] text-gray-500 dark:bg-slate-800 dark:text-slate-400">
              {headers.map((h, i) => (
                <th key={i} className={`px-3 py-2 font-semibold ${i === 0 ? 'sticky left-0 bg-paper text-left dark:bg-slate-800' : 'text-right'}`}>
                  {h}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row, r) => (
              <tr key={r} className="border-t border-gray-200 dark:border-slate-800">
                {row.map((cell, c) => (
                  <td
                    key={c}
                    className={`px-3 py-2 ${c === 0 ? 'sticky left-0 bg-surface text-left dark:bg-slate-900' : 'text-right tabular-nums'}`}
                  >
                    {cell}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </div>
  );
}

export function ChevronIcon({ size = 16 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth={2} aria-hidden="true">
      <path d="M9 18l6-6-6-6" />
    </svg>
  );
}

export function TrayButton({
  children,
  size = 'md',
  type = 'button',
  disabled,
  className,
  ...rest
}: ButtonHTMLAttributes<HTMLButtonElement> & { size?: 'md' | 'sm' }) {
  const sizing = size === 'sm' ? 'min-h-8 whitespace-nowrap text-xs' : 'min-h-10 text-sm';
  return (
    <button
      type={type}
      disabled={disabled}
      className={`group relative inline-flex items-stretch overflow-hidden rounded-md border border-ink font-semibold text-ink disabled:cursor-not-allowed disabled:opacity-60 dark:border-slate-300 dark:text-slate-100 ${sizing} ${className ?? ''}`}
      {...rest}
    >
      <span className={`flex items-center px-4 transition-opacity ${disabled ? '' : 'group-hover:opacity-0'}`}>{children}</span>
      <span
        className={`absolute inset-y-0 right-0 flex w-9 items-center justify-center bg-ink text-surface transition-all dark:bg-slate-200 dark:text-slate-900 ${disabled ? 'opacity-50' : 'group-hover:w-full'}`}
      >
        <ChevronIcon size={size === 'sm' ? 14 : 16} />
      </span>
      <span className="w-9 shrink-0" aria-hidden="true" />
    </button>
  );
}
