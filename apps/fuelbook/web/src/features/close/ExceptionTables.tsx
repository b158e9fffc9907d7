// The period's open exceptions with the reviewer's decisions, and the resolved ones
// with their last stamp.
import { useEffect, useRef } from 'react';
import type { ExceptionRecord } from '../../lib/model/document.ts';
import { resolutionChoices, shownExceptionStatus, type ResolutionChoice } from '../../lib/weekClose/index.ts';

export interface OpenExceptionsProps {
  exceptions: readonly ExceptionRecord[];
  selectedId: string | null;
  canResolve: boolean;
  onResolve(exception: ExceptionRecord, choice: ResolutionChoice): void;
}

function TitleCell({ exception }: { exception: ExceptionRecord }) {
  return (
    <td className="td">
      <p className="font-medium">{exception.title}</p>
      {exception.detail ? <p className="text-sm text-muted">{exception.detail}</p> : null}
    </td>
  );
}

export function OpenExceptions({ exceptions, selectedId, canResolve, onResolve }: OpenExceptionsProps) {
  const selectedRow = useRef<HTMLTableRowElement | null>(null);
  useEffect(() => {
    selectedRow.current?.scrollIntoView?.({ block: 'nearest' });
  }, [selectedId]);
  return (
    <section className="card space-y-3" aria-labelledby="exceptions-open-heading" data-guide-target="exceptions-open">
      <div>
        <h3 id="exceptions-open-heading" className="text-base font-semibold">Open exceptions</h3>
        <p className="text-sm text-muted">
          Review these first. They block period close until reviewed or approved. Closing a tank variance note changes workflow status only; it
          does not change the adjustment or claim eligibility.
        </p>
      </div>
      {exceptions.length === 0 ? (
        <p className="text-sm text-muted">Nothing open. Dip differences from week check-in will show up here.</p>
      ) : (
        <table className="w-full text-left">
          <thead>
            <tr><th className="th">Title</th><th className="th">Status</th><th className="th">Actions</th></tr>
          </thead>
          <tbody>
            {exceptions.map((e) => {
              const selected = e.id === selectedId;
              return (
                <tr key={e.id} id={`exception-${e.id}`} ref={selected ? selectedRow : undefined} data-exception-id={e.id}
                  className={selected ? 'bg-amber-50' : undefined} aria-current={selected ? 'true' : undefined}>
                  <TitleCell exception={e} />
                  <td className="td">
                    <span className="status status-warn">{e.status}</span>
                    {selected ? <p className="mt-1 text-xs font-semibold text-amber-900">Continue landed here</p> : null}
                  </td>
                  <td className="td">
                    <div className="flex flex-wrap gap-2">
                      {resolutionChoices(e.kind).map((choice) => (
                        <button key={choice.button} type="button" className="btn-secondary" disabled={!canResolve} onClick={() => onResolve(e, choice)}>
                          {choice.button}
                        </button>
                      ))}
                    </div>
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}

export function ResolvedExceptions({ exceptions }: { exceptions: readonly ExceptionRecord[] }) {
  if (exceptions.length === 0) return null;
  return (
    <section className="card space-y-3" aria-labelledby="exceptions-resolved-heading">
      <h3 id="exceptions-resolved-heading" className="text-base font-semibold">Resolved</h3>
      <table className="w-full text-left">
        <thead>
          <tr><th className="th">Title</th><th className="th">Status</th><th className="th">Stamped by</th></tr>
        </thead>
        <tbody>
          {exceptions.map((e) => {
            const last = Array.isArray(e.resolutions) ? e.resolutions[e.resolutions.length - 1] : undefined;
            return (
              <tr key={e.id} data-resolved-exception-id={e.id}>
                <TitleCell exception={e} />
                <td className="td"><span className="status status-muted">{shownExceptionStatus(e)}</span></td>
                <td className="td text-sm">{last ? `${last.by}, ${last.action}` : 'n/a'}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </section>
  );
}
