// The bordered button of the client pages: on hover its label fades while a tray with a
// chevron widens across it.
import type { ButtonHTMLAttributes } from 'react';

export function ChevronIcon({ size }: { size: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 16 16" aria-hidden="true" focusable="false">
      <path d="M6 3l5 5-5 5" fill="none" stroke="currentColor" strokeWidth="2" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

export interface ActionButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  size?: 'md' | 'sm';
}

export function ActionButton({ size = 'md', type = 'button', className, children, ...rest }: ActionButtonProps) {
  return (
    <button type={type} className={`vat-action vat-action--${size}${className ? ` ${className}` : ''}`} {...rest}>
      <span className="vat-action__label">{children}</span>
      <span className="vat-action__tray" aria-hidden="true">
        <ChevronIcon size={size === 'sm' ? 14 : 16} />
      </span>
    </button>
  );
}
