// The records assetdesk's native side sends and receives, as they travel.

/** app_config.json as the native side answers it. */
export interface AppConfigReply {
  storageDirectory: string | null;
  theme: string;
  defaultCurrency: string;
  totalRegistersCreated: number;
  eulaAccepted: boolean;
  eulaVersionAccepted: string | null;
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
}

export interface LoadRegisterResult {
  status: 'ok' | 'corrupted';
  data: unknown;
  backupAvailable: boolean;
  backupPath: string | null;
}
