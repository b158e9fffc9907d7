// The sidebar of an open register: the pages, then switching register, the register
// and app settings, and the version.
import { useRef } from 'react';
import { AppLogo } from '../components/controls.tsx';
import { NAV_ITEMS, PROGRAM_VERSION, type PageKey } from '../lib/pages.ts';
import { useSwitchLock } from './useSwitchLock.ts';

export interface SidebarProps {
  page: PageKey;
  available: ReadonlySet<PageKey>;
  onNavigate(page: PageKey): void;
  onSwitch(): void;
  onRegisterSettings(): void;
  onAppSettings(): void;
  lockKey: unknown;
}

export function Sidebar({ page, available, onNavigate, onSwitch, onRegisterSettings, onAppSettings, lockKey }: SidebarProps) {
  const switchButton = useRef<HTMLButtonElement>(null);
  const { locked, armed, press } = useSwitchLock(switchButton, lockKey, onSwitch);
  const title = locked
    ? 'Switch register unlocks after you click elsewhere in the register'
    : armed
      ? 'Click again to close this register and return to the register list'
      : 'Close this register and return to the register list';
  return (
    <nav className="flex w-60 shrink-0 flex-col border-r border-[var(--adk-line)] bg-[var(--adk-surface)]" aria-label="Register pages">
      <div className="flex items-center gap-2 px-4 py-4">
        <AppLogo />
        <span className="leading-tight">
          <span className="block font-extrabold">Tolvar</span>
          <span className="adk-muted block text-sm">Assetdesk</span>
        </span>
      </div>
      <ul className="space-y-1 px-2">
        {NAV_ITEMS.filter((item) => available.has(item.key)).map((item) => (
          <li key={item.key}>
            <button
              type="button"
              aria-current={page === item.key ? 'page' : undefined}
              className={`w-full rounded-lg px-3 py-2 text-left text-sm font-semibold ${page === item.key ? 'bg-[var(--adk-btn-primary-bg)]' : 'hover:bg-[var(--adk-hover)]'}`}
              onClick={() => onNavigate(item.key)}
            >
              {item.label}
            </button>
          </li>
        ))}
      </ul>
      <div className="mt-auto space-y-1 border-t border-[var(--adk-line)] px-2 py-3">
        <button
          ref={switchButton}
          type="button"
          title={title}
          aria-label={armed ? 'Confirm switch register' : 'Switch register'}
          aria-disabled={locked}
          data-locked={locked ? 'true' : 'false'}
          className={`w-full rounded-lg px-3 py-2 text-left text-sm font-semibold ${armed ? 'bg-amber-100 text-amber-900' : 'hover:bg-[var(--adk-hover)]'} ${locked ? 'opacity-50' : ''}`}
          onPointerDown={(e) => locked && e.preventDefault()}
          onKeyDown={(e) => {
            if (locked && (e.key === 'Enter' || e.key === ' ')) e.preventDefault();
          }}
          onClick={(e) => {
            e.preventDefault();
            press();
          }}
        >
          {armed ? 'Confirm switch?' : 'Switch register'}
        </button>
        <button type="button" className="w-full rounded-lg px-3 py-2 text-left text-sm font-semibold hover:bg-[var(--adk-hover)]" onClick={onRegisterSettings}>
          Register settings
        </button>
        <button type="button" className="w-full rounded-lg px-3 py-2 text-left text-sm font-semibold hover:bg-[var(--adk-hover)]" onClick={onAppSettings}>
          App settings
        </button>
        <p className="adk-muted px-3 pt-2 text-xs">v{PROGRAM_VERSION}</p>
      </div>
    </nav>
  );
}
