// The records assetdesk's native side sends and receives, as they travel.

/** app_config.json as the native side answers it. */
export interface AppConfigReply {
  storageDirectory: string | null;
  theme: string;
  defaultCurrency: string;
  totalRegistersCreated: number;
  eulaAccepted: boolean;
  eulaVersionAccepted: string | null;
  /** Set when the settings file was restored from its backup or started afresh. */
  recoveryNotice?: string;
}

export type Theme = 'light' | 'dark' | 'system';

/** The configuration as the page holds and saves it (no currency: the native side keeps "ZAR"). */
export interface AppConfig {
  storageDirectory: string | null;
  theme: Theme | string;
  totalRegistersCreated: number;
  eulaAccepted: boolean;
  eulaVersionAccepted: string | null;
}

/** One register of the picker's list. */
export interface RegisterSummary {
  path: string;
  filename: string;
  companyName: string;
  displayName: string;
  assetCount: number;
  fyEndMonth: number | null;
  lastModified: string;
  /** "damaged": the file does not read; "missing": the file is gone, its backup reads. */
  state?: RegisterState;
  /** A damaged or missing register's backup reads and can restore it. */
  backupAvailable?: boolean;
}

export type RegisterState = 'ok' | 'damaged' | 'missing';

export interface LoadRegisterResult {
  status: 'ok' | 'corrupted';
  data: unknown;
  backupAvailable: boolean;
  backupPath: string | null;
}
