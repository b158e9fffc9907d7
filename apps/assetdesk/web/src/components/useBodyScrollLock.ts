import { useEffect } from 'react';

// Keeps the page body from scrolling while the calling dialog is open; the body's own
// setting comes back when it closes.
export function useBodyScrollLock(): void {
  useEffect(() => {
    const before = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = before;
    };
  }, []);
}
