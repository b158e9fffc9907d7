// Backdrop handlers that close an overlay only when a press both starts and ends
// on the backdrop itself, never while `disabled`.
import { useRef, type MouseEvent, type PointerEvent } from 'react';

export function useBackdropDismiss(close: () => void, disabled = false) {
  const pressStartedOnBackdrop = useRef(false);
  return {
    onPointerDown(event: PointerEvent<HTMLElement>) {
      pressStartedOnBackdrop.current = event.target === event.currentTarget;
    },
    onClick(event: MouseEvent<HTMLElement>) {
      const startedHere = pressStartedOnBackdrop.current;
      pressStartedOnBackdrop.current = false;
      if (disabled || !startedHere || event.target !== event.currentTarget) return;
      close();
    },
  };
}
