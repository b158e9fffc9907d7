// The pill-shaped action button: its label on the left and a round tray with a
// chevron on the right that widens across the whole button on hover while the label
// fades out.
import type { ButtonHTMLAttributes } from 'react';
import { ChevronRightIcon } from './icons.tsx';

export interface ActionButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  size?: 'md' | 'sm';
}

const SIZES = {
  md: { button: 'min-h-[2.75rem] py-2.5 pl-[1.125rem] pr-14 text-sm font-bold', tray: 'w-7 h-7 group-hover:w-[calc(100%-0.5rem)]', icon: 16 },
  sm: { button: 'min-h-[2.25rem] py-1.5 pl-2.5 pr-11 text-xs font-semibold whitespace-nowrap', tray: 'w-6 h-6 group-hover:w-[calc(100%-0.5rem)]', icon: 14 },
} as const;

export function ActionButton({ size = 'md', type = 'button', className, children, ...rest }: ActionButtonProps) {
  const look = SIZES[size];
  return (
    <button
      type={type}
      className={[
        'group relative inline-flex items-center overflow-hidden rounded-full border border-line-strong bg-surface text-ink',
        'transition-colors duration-200 enabled:hover:border-ink active:scale-[0.98]',
        'focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-signal-deep',
        'disabled:cursor-not-allowed disabled:opacity-50',
        look.button,
        className ?? '',
      ].join(' ')}
      {...rest}
    >
      <span className="relative z-[1] transition-opacity duration-[850ms] ease-out group-enabled:group-hover:opacity-0">{children}</span>
      <span
        aria-hidden="true"
        className={[
          'absolute right-1 top-1/2 -translate-y-1/2 flex items-center justify-end rounded-full bg-ink pr-1.5 text-surface',
          'transition-[width] duration-[850ms] ease-out group-disabled:!w-7',
          look.tray,
        ].join(' ')}
      >
        <ChevronRightIcon size={look.icon} />
      </span>
    </button>
  );
}
