// The workspace header: the menu toggle (when the sidebar can be toggled), the page
// title over the company name, the Register Health line and the WIP link.
import type { ReactNode } from 'react';

export interface HeaderProps {
  title: string;
  companyName: string;
  health: ReactNode;
  wipCount: number;
  wipCurrent: boolean;
  onOpenWip(): void;
  sidebarCollapsed: boolean;
  // Without it there is no menu toggle.
  onToggleSidebar?: () => void;
}

// Three strokes that turn by 45° and redraw as a cross while the side menu is shown.
function MenuIcon({ shown }: { shown: boolean }) {
  return (
    <svg viewBox="0 0 24 24" width="18" height="18" aria-hidden="true" className={`adk-menu-icon ${shown ? 'adk-menu-icon-shown' : ''}`}>
      <path d="M4 7h16" />
      <path d="M4 12h16" />
      <path d="M4 17h16" />
    </svg>
  );
}

export function Header({ title, companyName, health, wipCount, wipCurrent, onOpenWip, sidebarCollapsed, onToggleSidebar }: HeaderProps) {
  const menuName = `Menu, ${sidebarCollapsed ? 'show side menu' : 'hide side menu'}`;
  return (
    <header className="flex h-16 shrink-0 items-center gap-3 border-b border-[var(--adk-line)] bg-[var(--adk-surface)] px-4">
      {onToggleSidebar && (
        <button type="button" className="adk-btn" title={menuName} aria-label={menuName} aria-pressed={!sidebarCollapsed} onClick={onToggleSidebar}>
          <MenuIcon shown={!sidebarCollapsed} />
          Menu
        </button>
      )}
      <div className="min-w-0 flex-1">
        <h1 className="text-lg font-extrabold leading-tight">{title}</h1>
        <p className="adk-muted truncate text-sm" data-testid="header-company">
          {companyName}
        </p>
      </div>
      {health}
      <button type="button" aria-current={wipCurrent ? 'page' : undefined} className={`adk-btn ${wipCount > 0 ? 'font-bold text-amber-700' : ''}`} onClick={onOpenWip}>
        WIP {wipCount}
      </button>
    </header>
  );
}
