// A bordered button with a grey tray holding a chevron at its right edge; on hover the
// label fades and the tray widens over the button.
import type { ButtonHTMLAttributes, ReactNode } from 'react';

export interface TrayButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  children: ReactNode;
  size?: 'md' | 'sm';
}

export function TrayButton({ children, size = 'md', type = 'button', className, ...rest }: TrayButtonProps) {
  const icon = size === 'md' ? 16 : 14;
  return (
    <button type={type} className={`tax-tray tax-tray-${size}${className ? ` ${className}` : ''}`} {...rest}>
      <span className="tax-tray-label">{children}</span>
      <span className="tax-tray-slot" aria-hidden="true">
        <svg width={icon} height={icon} viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth="2">
          <path d="M6 3l5 5-5 5" />
        </svg>
      </span>
    </button>
  );
}
