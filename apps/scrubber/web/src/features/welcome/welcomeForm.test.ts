import { describe, expect, it } from 'vitest';
import { cloudProvider } from './cloudFolder.ts';
import { createFormError, openFormError, type CreateForm } from './welcomeForm.ts';

describe('cloudProvider', () => {
  it.each([
    ['C:\\Users\\anna\\onedrive\\Clients', 'onedrive'],
    ['C:\\Users\\anna\\OneDrive', 'OneDrive'],
    ['/home/anna/Google Drive/Audit', 'Google Drive'],
    ['/Users/anna/iCloud Drive/x', 'iCloud Drive'],
    ['C:\\Users\\anna\\MyDropboxFiles\\Audit', null],
    ['C:\\Users\\anna\\Dropbox-old\\Audit', null],
    ['D:\\Clients\\Acme', null],
  ])('%s is synchronised by %s', (path, provider) => {
    expect(cloudProvider(path)).toBe(provider);
  });
});

describe('the Welcome forms', () => {
  const good: CreateForm = { folder: 'D:\\Clients', name: 'ACME-26', passphrase: '12345678', confirmation: '12345678', cloudAcknowledged: false };
  it.each([
    [{}, null],
    [{ folder: '' }, 'Choose a project folder first.'],
    [{ name: '  ' }, 'Give the project a name.'],
    [{ passphrase: '1234567', confirmation: '1234567' }, 'Passphrase must be at least 8 characters.'],
    [{ confirmation: '12345679' }, 'Passphrases do not match.'],
    [{ folder: 'C:\\Users\\a\\OneDrive\\Acme' }, 'Acknowledge the cloud-synchronised folder warning before continuing.'],
    [{ folder: 'C:\\Users\\a\\OneDrive\\Acme', cloudAcknowledged: true }, null],
    [{ folder: '', name: '', passphrase: '' }, 'Choose a project folder first.'],
  ] as Array<[Partial<CreateForm>, string | null]>)('create %j gives %s', (change, error) => {
    expect(createFormError({ ...good, ...change })).toBe(error);
  });
  it.each([
    ['', 'pw', 'Choose the project folder first.'],
    ['D:\\Clients', '', 'Enter the project passphrase.'],
    ['D:\\OneDrive', 'x', null],
  ])('open %j with %j gives %s', (folder, passphrase, error) => {
    expect(openFormError(folder, passphrase)).toBe(error);
  });
});
