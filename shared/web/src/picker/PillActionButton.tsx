// A compact round icon button that widens to show its label on hover or focus.
import { forwardRef, type ButtonHTMLAttributes, type CSSProperties, type ReactNode } from 'react';
import './picker.css';

export interface PillActionButtonProps extends Omit<ButtonHTMLAttributes<HTMLButtonElement>, 'children'> {
  icon: ReactNode;
  label: string;
  expandedWidth?: number;
  ariaLabel?: string;
}

export const PillActionButton = forwardRef<HTMLButtonElement, PillActionButtonProps>(function PillActionButton(
  { icon, label, expandedWidth, className, style, type = 'button', ariaLabel, ...rest },
  ref,
) {
  const width = expandedWidth === undefined ? {} : ({ '--adk-pill-width': `${expandedWidth}px` } as CSSProperties);
  return (
    <button
      ref={ref}
      type={type}
      className={['adk-pill-action', className].filter(Boolean).join(' ')}
      style={{ ...width, ...style }}
      data-label={label}
      data-pill-action=""
      aria-label={ariaLabel ?? label}
      {...rest}
    >
      <span className="adk-pill-action-icon" aria-hidden="true">
        {icon}
      </span>
    </button>
  );
});
