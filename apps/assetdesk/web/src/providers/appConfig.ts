// The app configuration as the page reads it, and the register list's display names.
import type { AppConfig, RegisterSummary } from '../records.ts';

export const TERMS_VERSION = '1.0';

export const DEFAULT_APP_CONFIG: AppConfig = {
  storageDirectory: null,
  theme: 'light',
  totalRegistersCreated: 0,
  eulaAccepted: false,
  eulaVersionAccepted: null,
};

function pick(reply: Record<string, unknown>, camel: string, snake: string): unknown {
  const value = reply[camel];
  return value === null || value === undefined ? reply[snake] : value;
}

const textOrNull = (value: unknown) => (value === null || value === undefined ? null : String(value));

/** A get_app_config reply (camelCase, or snake_case keys) as the page holds it. */
export function normaliseAppConfig(reply: unknown): AppConfig {
  const r = (typeof reply === 'object' && reply !== null ? reply : {}) as Record<string, unknown>;
  return {
    storageDirectory: textOrNull(pick(r, 'storageDirectory', 'storage_directory')),
    theme: typeof r.theme === 'string' ? r.theme : 'light',
    totalRegistersCreated: Number(pick(r, 'totalRegistersCreated', 'total_registers_created') ?? 0),
    eulaAccepted: Boolean(pick(r, 'eulaAccepted', 'eula_accepted') ?? false),
    eulaVersionAccepted: textOrNull(pick(r, 'eulaVersionAccepted', 'eula_version_accepted')),
  };
}

/** The name to show: the display name, else the company name, else the file name. */
export function withDisplayName(summary: RegisterSummary): RegisterSummary {
  const displayName = summary.displayName?.trim() || summary.companyName?.trim() || summary.filename;
  return { ...summary, displayName };
}
