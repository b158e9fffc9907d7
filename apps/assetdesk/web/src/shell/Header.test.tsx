import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Header, type HeaderProps } from './Header.tsx';

afterEach(cleanup);

const base: HeaderProps = { title: 'Dashboard', companyName: 'Acme', health: null, wipCount: 0, wipCurrent: false, onOpenWip: () => {}, sidebarCollapsed: false };

describe('Header', () => {
  it('has no menu toggle when the sidebar cannot be toggled', () => {
    render(<Header {...base} />);
    expect(screen.queryByRole('button', { name: /^Menu/ })).toBeNull();
  });

  it.each([
    [false, 'Menu, hide side menu'],
    [true, 'Menu, show side menu'],
  ])('names the toggle by what it does (collapsed %s)', (collapsed, name) => {
    const onToggle = vi.fn();
    render(<Header {...base} sidebarCollapsed={collapsed} onToggleSidebar={onToggle} />);
    const menu = screen.getByRole('button', { name });
    expect(menu.title).toBe(name);
    expect(menu.textContent).toBe('Menu');
    fireEvent.click(menu);
    expect(onToggle).toHaveBeenCalledTimes(1);
  });
});
