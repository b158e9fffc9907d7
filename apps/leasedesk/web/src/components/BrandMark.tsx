// The brand mark: a small square of ledger rules with a signal tick.
export function BrandMark({ size = 32 }: { size?: number }) {
  return (
    <svg width={size} height={size} viewBox="0 0 32 32" role="img" aria-label="Tolvar">
      <rect x="3" y="3" width="26" height="26" rx="6" fill="#0f1b2d" />
      <path d="M9 11h14M9 16h14M9 21h8" stroke="#fdfcf8" strokeWidth="2" strokeLinecap="round" />
      <circle cx="22" cy="21" r="2.5" fill="#25c2b0" />
    </svg>
  );
}
