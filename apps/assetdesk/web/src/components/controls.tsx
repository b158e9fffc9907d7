// Small controls the screens share: the spinner, the pill button and the logo.
import type { ButtonHTMLAttributes } from 'react';

export function Spinner({ label = 'Loading…', large = false }: { label?: string; large?: boolean }) {
  return (
    <div className="flex flex-col items-center gap-2" role="status">
      <span
        aria-hidden="true"
        className={`${large ? 'h-10 w-10' : 'h-6 w-6'} animate-spin rounded-full border-4 border-[rgba(37,194,176,0.25)] border-t-[var(--signal)]`}
      />
      {label && <span className="text-sm text-gray-500">{label}</span>}
    </div>
  );
}

export function PillButton({ size = 'md', className = '', children, ...rest }: ButtonHTMLAttributes<HTMLButtonElement> & { size?: 'md' | 'sm' }) {
  const sizing = size === 'md' ? 'px-5 py-2.5 font-bold' : 'px-3.5 py-1.5 text-sm font-semibold';
  return (
    <button type="button" className={`adk-pill-button group ${sizing} ${className}`} {...rest}>
      <span className="adk-pill-button-label">{children}</span>
      <span className="adk-pill-button-tray" aria-hidden="true">
        ›
      </span>
    </button>
  );
}

export function AppLogo({ size = 28 }: { size?: number }) {
  return (
    <svg viewBox="0 0 400 400" width={size} height={size} role="img" aria-label="Tolvar">
      <path d="M227.5 100 L142.5 200 L227.5 300" fill="none" stroke="currentColor" strokeWidth={26} strokeLinecap="round" strokeLinejoin="round" />
      <circle cx={242.5} cy={200} r={12} fill="#14B8A6" />
    </svg>
  );
}
