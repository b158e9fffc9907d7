// The card that generates the sheet of a tank and ISO week.
import { SelectField } from '../../components/SelectField.tsx';
import type { Tank, WeeklySheet } from '../../lib/model/document.ts';

export interface GenerateSheetCardProps {
  tanks: readonly Tank[];
  tankId: string;
  isoWeek: string;
  existing: WeeklySheet | undefined;
  onTank(tankId: string): void;
  onWeek(isoWeek: string): void;
  onGenerate(): void;
}

export function GenerateSheetCard({ tanks, tankId, isoWeek, existing, onTank, onWeek, onGenerate }: GenerateSheetCardProps) {
  const none = tanks.length === 0;
  return (
    <section className="card space-y-3" data-guide-target="weekly-generate" aria-labelledby="weekly-generate-heading">
      <h2 id="weekly-generate-heading" className="text-base font-semibold text-ink">Generate a week sheet</h2>
      <div className="flex flex-wrap items-end gap-4">
        <div className="min-w-56 space-y-1">
          <label htmlFor="weekly-sheets-tank" className="block text-sm font-medium text-ink">Tank</label>
          <SelectField
            id="weekly-sheets-tank"
            ariaLabel="Tank"
            value={tankId}
            onChange={onTank}
            options={tanks.map((t) => ({ value: t.id, label: `${t.code}: ${t.name}` }))}
            placeholder={none ? 'No tanks. Add on Tanks page' : undefined}
            disabled={none}
          />
        </div>
        <div className="space-y-1">
          <label htmlFor="weekly-sheets-week" className="block text-sm font-medium text-ink">ISO week</label>
          <input
            id="weekly-sheets-week"
            className="input w-36 font-mono"
            value={isoWeek}
            spellCheck={false}
            autoComplete="off"
            onChange={(e) => onWeek(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !existing && tankId) onGenerate();
            }}
          />
        </div>
        <button
          type="button"
          className="btn-primary"
          disabled={Boolean(existing) || !tankId}
          title={existing ? `Already generated: ${existing.id}` : undefined}
          onClick={onGenerate}
        >
          {existing ? 'Already generated' : 'Generate week sheet'}
        </button>
      </div>
    </section>
  );
}
