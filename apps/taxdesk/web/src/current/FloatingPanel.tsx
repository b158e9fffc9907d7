// A panel laid over the page next to its anchor, with a transparent full-window button
// under it that closes it. Placed again on every scroll and resize while open.
import { useLayoutEffect, useRef, useState, type HTMLAttributes, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { placeFloatingPanel, type PanelPlacement } from './floatingPlacement.ts';

export interface FloatingPanelProps extends Omit<HTMLAttributes<HTMLDivElement>, 'children'> {
  anchor: HTMLElement | null;
  open: boolean;
  onClose: () => void;
  closeLabel: string;
  preferredMaxHeight: number;
  children: ReactNode;
}

export function FloatingPanel({ anchor, open, onClose, closeLabel, preferredMaxHeight, className, children, style, ...rest }: FloatingPanelProps) {
  const panel = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<PanelPlacement>();

  useLayoutEffect(() => {
    if (!open || !anchor) return;
    const measure = () => {
      const box = anchor.getBoundingClientRect();
      const node = panel.current;
      setPlace(
        placeFloatingPanel(
          { top: box.top, bottom: box.bottom, left: box.left },
          { width: window.innerWidth, height: window.innerHeight },
          { width: node?.offsetWidth ?? 0, contentHeight: node?.scrollHeight ?? preferredMaxHeight },
          preferredMaxHeight,
        ),
      );
    };
    measure();
    window.addEventListener('scroll', measure, true);
    window.addEventListener('resize', measure);
    return () => {
      window.removeEventListener('scroll', measure, true);
      window.removeEventListener('resize', measure);
    };
  }, [open, anchor, preferredMaxHeight]);

  if (!open) return null;
  return createPortal(
    <div className="tax-float-layer">
      <button type="button" className="tax-float-scrim" aria-label={closeLabel} tabIndex={-1} onClick={onClose} />
      <div
        ref={panel}
        className={`tax-float${className ? ` ${className}` : ''}`}
        data-placement={place?.placement ?? 'below'}
        style={{
          ...style,
          left: place?.left ?? 8,
          top: place?.top,
          bottom: place?.bottom,
          maxHeight: place?.maxHeight ?? preferredMaxHeight,
          opacity: place ? undefined : 0,
        }}
        {...rest}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
