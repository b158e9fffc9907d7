// The printed PPE note: amounts as printed, and printing the page in its own layout
// (A4 landscape, 1.5 cm margins, navigation and screen-only controls hidden).
import { formatMoney } from '../model/money.ts';

/** A deduction or a negative amount prints as its absolute value in brackets; zero as "—". */
export function printAmount(value: number, deduction = false): string {
  if (value === 0) return '—';
  return deduction || value < 0 ? `(${formatMoney(Math.abs(value))})` : formatMoney(value);
}

const PRINT_CLASS = 'printing-ppe-note';
const PAGE_RULE = '@page { size: A4 landscape; margin: 1.5cm; }';

/** Prints the page with the PPE print layout, then restores the screen. */
export function printPpeNote(): void {
  const page = document.createElement('style');
  page.textContent = PAGE_RULE;
  document.head.appendChild(page);
  document.body.classList.add(PRINT_CLASS);
  const done = () => {
    document.body.classList.remove(PRINT_CLASS);
    page.remove();
    window.removeEventListener('afterprint', done);
  };
  window.addEventListener('afterprint', done);
  window.print();
  // Where printing returns without an "afterprint", the layout still goes.
  setTimeout(done, 1000);
}
