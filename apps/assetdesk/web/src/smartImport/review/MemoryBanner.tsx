// The reminder shown when the same workbook was cleaned before: the decisions taken
// then that are not taken now. It only reminds; nothing is applied from it.
import type { MemoryBanner as Banner } from '../memory/decisionMemory.ts';

export function MemoryBanner({ banner }: { banner: Banner | null }) {
  if (!banner) return null;
  return (
    <section className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900" aria-label="Decisions from the last clean" data-testid="memory-banner">
      <h3 className="font-bold">{banner.heading}</h3>
      <p className="mt-1">{banner.note}</p>
      <ul className="mt-2 list-disc space-y-1 pl-5">
        {banner.differences.map((difference) => (
          <li key={difference}>{difference}</li>
        ))}
      </ul>
    </section>
  );
}
