// The schedule over the whole window, with its header row in view while scrolling and
// the totals and consistency chip in the footer.
import { useRef, type ReactNode } from 'react';
import { FullWindowDialog } from '../components/FullWindowDialog.tsx';

export interface ScheduleWorkspaceProps {
  onClose: () => void;
  onOpenGuide?: (rowId: string | undefined) => void;
  footer: ReactNode;
  children: ReactNode;
}

/** The row whose middle is nearest the middle of the scrolling area, among the rows in view (else all). */
export function rowNearestCentre(body: HTMLElement): string | undefined {
  const rows = Array.from(body.querySelectorAll<HTMLElement>('tr[data-row-id]'));
  if (rows.length === 0) return undefined;
  const area = body.getBoundingClientRect();
  const centre = (area.top + area.bottom) / 2;
  const boxes = rows.map((row) => ({ id: row.dataset.rowId, box: row.getBoundingClientRect() }));
  const visible = boxes.filter(({ box }) => box.bottom > area.top && box.top < area.bottom);
  const pool = visible.length > 0 ? visible : boxes;
  let best = pool[0]!;
  for (const candidate of pool) {
    if (Math.abs((candidate.box.top + candidate.box.bottom) / 2 - centre) < Math.abs((best.box.top + best.box.bottom) / 2 - centre)) best = candidate;
  }
  return best.id;
}

export function ScheduleWorkspace({ onClose, onOpenGuide, footer, children }: ScheduleWorkspaceProps) {
  const body = useRef<HTMLDivElement>(null);
  return (
    <FullWindowDialog
      title="Deferred tax schedule"
      targetId="tax-deferred-workspace-dialog"
      headerTarget="tax-deferred-workspace"
      closeLabel="Close schedule"
      onClose={onClose}
      bodyRef={body}
      headerExtra={
        onOpenGuide && (
          <button type="button" className="tax-button" onClick={() => onOpenGuide(body.current ? rowNearestCentre(body.current) : undefined)}>
            Guide
          </button>
        )
      }
      footer={footer}
    >
      {children}
    </FullWindowDialog>
  );
}
