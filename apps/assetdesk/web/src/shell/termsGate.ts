// Whether the terms screen stands before the application.
import type { AppConfig } from '../records.ts';
import { TERMS_VERSION } from '../providers/appConfig.ts';

export type GateView = 'loading' | 'terms' | 'app';

export function gateView(config: AppConfig | null, isLoading: boolean): GateView {
  if (config === null) return isLoading ? 'loading' : 'terms';
  if (config.eulaAccepted !== true || config.eulaVersionAccepted !== TERMS_VERSION) return 'terms';
  return 'app';
}
