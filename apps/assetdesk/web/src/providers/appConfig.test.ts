import { afterEach, describe, expect, it } from 'vitest';
import { DEFAULT_APP_CONFIG, normaliseAppConfig, TERMS_VERSION, withDisplayName } from './appConfig.ts';
import { applyTheme } from './theme.ts';

describe('normaliseAppConfig', () => {
  it('reads snake_case keys as their camelCase equivalents', () => {
    expect(
      normaliseAppConfig({ storage_directory: '/data', theme: 'dark', total_registers_created: 3, eula_accepted: true, eula_version_accepted: '1.0', defaultCurrency: 'ZAR' }),
    ).toEqual({ storageDirectory: '/data', theme: 'dark', totalRegistersCreated: 3, eulaAccepted: true, eulaVersionAccepted: '1.0' });
  });

  it('fills what is missing as the defaults do', () => {
    expect(normaliseAppConfig({})).toEqual(DEFAULT_APP_CONFIG);
    expect(TERMS_VERSION).toBe('1.0');
  });
});

describe('withDisplayName', () => {
  const summary = { path: '/c/abc.json', filename: 'abc.json', companyName: '', displayName: '', assetCount: 0, fyEndMonth: null, lastModified: '' };
  it.each([
    [{ displayName: ' ABC (abc) ' }, 'ABC (abc)'],
    [{ displayName: '  ', companyName: ' ABC ' }, 'ABC'],
    [{ displayName: ' ', companyName: ' ' }, 'abc.json'],
  ])('%j shows as %s', (patch, shown) => {
    expect(withDisplayName({ ...summary, ...patch }).displayName).toBe(shown);
  });
});

describe('applyTheme', () => {
  afterEach(() => {
    document.documentElement.className = '';
    window.localStorage.clear();
  });

  it.each([
    ['dark', true],
    ['light', false],
    ['system', false], // jsdom has no dark preference
  ])('%s paints dark: %s, and keeps the value as given', (theme, dark) => {
    applyTheme(theme);
    expect(document.documentElement.classList.contains('dark')).toBe(dark);
    expect(document.documentElement.dataset.theme).toBe(theme);
    expect(window.localStorage.getItem('tolvar-theme')).toBe(theme);
  });
});
