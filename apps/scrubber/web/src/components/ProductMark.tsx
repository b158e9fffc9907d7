// The product mark: a dark chevron pointing left and a teal dot.
export function ProductMark({ size = 40 }: { size?: number }) {
  return (
    <svg viewBox="0 0 400 400" width={size} height={size} role="img" aria-label="Tolvar">
      <polyline points="227.5,100 142.5,200 227.5,300" fill="none" stroke="#0F1B2D" strokeWidth={26} strokeLinecap="round" strokeLinejoin="round" />
      <circle cx={242.5} cy={200} r={12} fill="#14B8A6" />
    </svg>
  );
}
