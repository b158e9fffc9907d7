// A small muted delete button with a bin icon.
import type { ButtonHTMLAttributes } from 'react';

export interface QuietDeleteButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  label?: string;
}

export function QuietDeleteButton({ label = 'Delete', type = 'button', ...rest }: QuietDeleteButtonProps) {
  return (
    <button type={type} className="tax-delete-quiet" {...rest}>
      <svg width="14" height="14" viewBox="0 0 16 16" fill="none" stroke="currentColor" strokeWidth="1.5" aria-hidden="true">
        <path d="M2.5 4h11M6 4V2.5h4V4M4 4l.7 9.5h6.6L12 4" />
      </svg>
      <span>{label}</span>
    </button>
  );
}
