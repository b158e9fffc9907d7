import { afterEach, describe, expect, it, vi } from 'vitest';
import { errorText, invoke, isDesktopShell, NO_SHELL_ERROR } from './bridge';

afterEach(() => {
  delete window.__TOLVAR__;
});

describe('bridge', () => {
  it('reports no shell and rejects with the fixed sentence outside the window', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invoke('load_vat_workbook')).rejects.toBe(NO_SHELL_ERROR);
  });

  it('passes the name and one argument object, an empty one by default', async () => {
    const calls: unknown[] = [];
    window.__TOLVAR__ = { kind: 'window', invoke: vi.fn(async (c, a) => (calls.push([c, a]), 7)) };
    expect(isDesktopShell()).toBe(true);
    await expect(invoke('count')).resolves.toBe(7);
    await invoke('echo', { text: 'x' });
    expect(calls).toEqual([['count', {}], ['echo', { text: 'x' }]]);
  });

  it.each([
    ['a sentence', 'Cannot write file: disk full'],
    ['an object', { code: 'portfolioExportUnavailable', message: 'Unavailable.' }],
    ['null', null],
  ])('rejects with %s exactly as the command gave it', async (_, error) => {
    window.__TOLVAR__ = { kind: 'testhost', invoke: () => Promise.reject(error) };
    await expect(invoke('x')).rejects.toBe(error);
  });

  it.each([
    ['Cannot read file.', 'Cannot read file.'],
    [{ code: 'c', message: 'The message.' }, 'The message.'],
    [new Error('boom'), 'boom'],
    [new Error(''), ''],
    ['', ''],
    [{ code: 'c' }, '{"code":"c"}'],
    [{ message: 42 }, '{"message":42}'],
    [null, ''],
    [undefined, ''],
    [17, '17'],
  ])('errorText(%j) is %j', (error, text) => {
    expect(errorText(error)).toBe(text);
  });

  it.each([
    ['Failed to launch Taxdesk: No such file', 'Failed to launch Taxdesk: No such file'],
    [new Error('boom'), 'boom'],
    [{ message: 'm' }, 'm'],
    [{ message: 42 }, 'fb'],
    ['', 'fb'],
    [new Error(''), 'fb'],
    [{ code: 'c', message: '' }, 'fb'],
    [42, 'fb'],
    [null, 'fb'],
    [undefined, 'fb'],
  ])('errorText(%j, fallback) is %j', (error, text) => {
    expect(errorText(error, 'fb')).toBe(text);
  });
});
