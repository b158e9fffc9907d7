// The pill-shaped action button: its label on the left and a round tray with a
// chevron on the right that widens across the whole button on hover while the label
// fades out. Drawn without Tailwind's transform utilities, which need its base layer.
import type { ButtonHTMLAttributes } from 'react';
import { ChevronRightIcon } from './icons.tsx';

export interface ActionButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  size?: 'md' | 'sm';
}

const SIZES = {
  md: { button: 'min-h-[2.75rem] py-2.5 pl-[1.125rem] pr-14 text-sm font-bold', tray: 'h-9 w-9 -mt-[1.125rem]', icon: 16 },
  sm: { button: 'min-h-[2.25rem] py-1.5 pl-2.5 pr-10 text-xs font-semibold whitespace-nowrap', tray: 'h-7 w-7 -mt-[0.875rem]', icon: 14 },
} as const;

export function ActionButton({ size = 'md', type = 'button', className, children, ...rest }: ActionButtonProps) {
  const look = SIZES[size];
  return (
    <button
      type={type}
      className={[
        'relative inline-flex items-center overflow-hidden rounded-full border border-solid border-line-strong bg-surface text-ink',
        'transition-colors duration-200 enabled:hover:border-ink',
        '[&:enabled:hover>.action-label]:opacity-0 [&:enabled:hover>.action-tray]:w-[calc(100%-0.5rem)]',
        'focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-signal-deep',
        'disabled:cursor-not-allowed disabled:opacity-50',
        look.button,
        className ?? '',
      ].join(' ')}
      {...rest}
    >
      <span className="action-label relative z-[1] transition-opacity duration-[850ms] ease-out">{children}</span>
      <span
        aria-hidden="true"
        className={[
          'action-tray absolute right-1 top-1/2 flex items-center justify-end rounded-full bg-ink text-surface',
          'transition-[width] duration-[850ms] ease-out',
          size === 'md' ? 'pr-2.5' : 'pr-1.5',
          look.tray,
        ].join(' ')}
      >
        <ChevronRightIcon size={look.icon} />
      </span>
    </button>
  );
}
