// A round back button with a sliding arrow.
export function BackButton({ label, onClick, className }: { label: string; onClick(): void; className?: string }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onClick}
      className={[
        'group relative inline-flex h-11 w-11 shrink-0 items-center justify-center overflow-hidden rounded-full border border-gray-300 text-ink transition hover:border-transparent focus-visible:border-transparent focus-visible:outline-none dark:border-slate-600 dark:text-slate-100',
        className ?? '',
      ].join(' ')}
    >
      <span
        aria-hidden="true"
        className="absolute inset-0 scale-75 rounded-full border-2 border-signal opacity-0 transition group-hover:scale-100 group-hover:opacity-100 group-focus-visible:scale-100 group-focus-visible:opacity-100"
      />
      <span aria-hidden="true" className="relative transition group-hover:-translate-x-10 group-focus-visible:-translate-x-10">
        ←
      </span>
      <span
        aria-hidden="true"
        className="absolute translate-x-10 transition group-hover:translate-x-0 group-focus-visible:translate-x-0"
      >
        ←
      </span>
    </button>
  );
}
