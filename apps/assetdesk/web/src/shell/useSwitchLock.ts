// The two-step "Switch register" button: locked after a register opens (and after the
// sidebar expands) until the first press or key press elsewhere; then the first click
// arms it and the second closes the register. Escape or a press elsewhere disarms it.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';

export function useSwitchLock(button: RefObject<HTMLElement | null>, lockKey: unknown, onConfirm: () => void) {
  const [locked, setLocked] = useState(true);
  const [armed, setArmed] = useState(false);

  // A new register (or an expanded sidebar) locks it again until a press elsewhere.
  useEffect(() => {
    setLocked(true);
    setArmed(false);
    const outside = (target: EventTarget | null) => !(target instanceof Node && button.current?.contains(target));
    const onPointer = (event: PointerEvent) => {
      if (event.button === 0 && outside(event.target)) setLocked(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (outside(event.target)) setLocked(false);
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [lockKey, button]);

  useEffect(() => {
    if (!armed) return;
    const onPointer = (event: PointerEvent) => {
      if (!(event.target instanceof Node && button.current?.contains(event.target))) setArmed(false);
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setArmed(false);
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [armed, button]);

  const confirm = useRef(onConfirm);
  confirm.current = onConfirm;
  const press = useCallback(() => {
    if (locked) return;
    if (!armed) return setArmed(true);
    setArmed(false);
    confirm.current();
  }, [locked, armed]);

  return { locked, armed, press };
}
