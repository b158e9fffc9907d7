// The colour theme: dark only for the exact text "dark". The page's early script
// applies the stored theme before the first paint; the configuration applies it again.
export const THEME_STORAGE_KEY = 'tolvar-theme';

export function applyTheme(theme: unknown): void {
  const dark = theme === 'dark';
  const root = document.documentElement;
  root.classList.toggle('dark', dark);
  root.dataset.theme = dark ? 'dark' : 'light';
  try {
    window.localStorage.setItem(THEME_STORAGE_KEY, dark ? 'dark' : 'light');
  } catch {
    // Storage unavailable: the theme still applies to this page.
  }
}

export function storedTheme(): string {
  try {
    return window.localStorage.getItem(THEME_STORAGE_KEY) ?? 'light';
  } catch {
    return 'light';
  }
}
