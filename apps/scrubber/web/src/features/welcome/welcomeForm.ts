// The checks of the Welcome screen's two forms, first failing check first.
import { cloudProvider } from './cloudFolder.ts';

export interface CreateForm {
  folder: string;
  name: string;
  passphrase: string;
  confirmation: string;
  cloudAcknowledged: boolean;
}

export function createFormError(form: CreateForm): string | null {
  if (form.folder === '') return 'Choose a project folder first.';
  if (form.name.trim() === '') return 'Give the project a name.';
  if (form.passphrase.length < 8) return 'Passphrase must be at least 8 characters.';
  if (form.confirmation !== form.passphrase) return 'Passphrases do not match.';
  if (cloudProvider(form.folder) && !form.cloudAcknowledged) return 'Acknowledge the cloud-synchronised folder warning before continuing.';
  return null;
}

export function openFormError(folder: string, passphrase: string): string | null {
  if (folder === '') return 'Choose the project folder first.';
  if (passphrase === '') return 'Enter the project passphrase.';
  return null;
}
