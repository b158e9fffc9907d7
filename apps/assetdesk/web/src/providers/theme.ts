// The colour theme of the page: "dark", "light", or "system" (the operating system's
// preference). The root element carries the class "dark" when the page is dark and
// the theme as given in data-theme; the value is remembered under the shared key.
import { THEME_STORAGE_KEY } from '@tolvar/web/appConfig/theme';

export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

export function prefersDark(): boolean {
  return typeof window.matchMedia === 'function' && window.matchMedia(DARK_SCHEME_QUERY).matches;
}

export function applyTheme(theme: string): void {
  const dark = theme === 'dark' || (theme !== 'light' && prefersDark());
  const root = document.documentElement;
  root.classList.toggle('dark', dark);
  root.dataset.theme = theme;
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, theme);
  } catch {
    // Storage unavailable: the theme still applies to this page.
  }
}
