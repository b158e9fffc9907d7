// One tile (`ToolCard`): a button with the number, the icon, the label,
// description, optional detail and state line, and an arrow (a spinner while launching).
import { Spinner, ToolIcon } from './icons.tsx';
import type { ToolStatus, ToolTile } from './tools.ts';

export interface ToolCardProps {
  tile: ToolTile;
  number: string;
  status: ToolStatus;
  launching: boolean;
  blocked: boolean;
  onActivate: (tile: ToolTile, status: ToolStatus) => void;
}

interface CardLook {
  stateLine: string | null;
  accessibleName: string;
  modifier: string;
}

export function cardLook(tile: ToolTile, status: ToolStatus, launching: boolean): CardLook {
  if (launching) return { stateLine: 'Opening…', accessibleName: `Opening ${tile.label}`, modifier: 'is-launching' };
  if (status.status === 'unavailable') {
    return {
      stateLine: 'Unavailable',
      accessibleName: `View why ${tile.label} is unavailable`,
      modifier: 'is-unavailable',
    };
  }
  if (status.status === 'checking') {
    return { stateLine: 'Preparing', accessibleName: `Open ${tile.label}`, modifier: 'is-checking' };
  }
  return { stateLine: null, accessibleName: `Open ${tile.label}`, modifier: '' };
}

export function ToolCard({ tile, number, status, launching, blocked, onActivate }: ToolCardProps) {
  const look = cardLook(tile, status, launching);
  const classes = ['th-card', look.modifier, blocked && !launching ? 'is-blocked' : ''].filter(Boolean).join(' ');
  return (
    <button
      type="button"
      className={classes}
      data-command={tile.command}
      data-availability={status.status}
      aria-label={look.accessibleName}
      disabled={launching || blocked}
      onClick={() => {
        if (launching || blocked) return;
        onActivate(tile, status);
      }}
    >
      <span className="th-card__number">{number}</span>
      <span className="th-card__icon">
        <ToolIcon id={tile.id} />
      </span>
      <span className="th-card__body">
        <span className="th-card__label">{tile.label}</span>
        <span className="th-card__description">{tile.description}</span>
        {tile.detail ? <span className="th-card__detail">{tile.detail}</span> : null}
        {look.stateLine ? (
          <span className="th-card__state">
            {look.stateLine}
            {status.status === 'checking' && !launching ? (
              <span className="th-dots" aria-hidden="true">
                <span />
                <span />
                <span />
              </span>
            ) : null}
          </span>
        ) : null}
      </span>
      <span className="th-card__arrow" aria-hidden="true">
        {launching ? <Spinner /> : '→'}
      </span>
    </button>
  );
}
