// The mark: a chevron and a teal dot.
export function BrandMark() {
  return (
    <svg className="tax-mark" role="img" aria-label="Tolvar" width="28" height="28" viewBox="0 0 28 28">
      <path d="M6 8l8 6-8 6" fill="none" stroke="currentColor" strokeWidth="2.6" strokeLinecap="round" strokeLinejoin="round" />
      <circle cx="20" cy="20" r="3" fill="var(--signal)" />
    </svg>
  );
}
