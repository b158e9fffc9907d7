// leasedesk's app configuration (theme, display currency, terms-of-use fields) on the
// shared provider: read with get_app_config, saved with save_app_config.
import { createAppConfig } from '@tolvar/web/appConfig/AppConfigProvider.tsx';
import { call } from '../commands.ts';
import { startupCall } from '../startupCalls.ts';
import type { AppConfig } from '../records.ts';

export const defaultAppConfig: AppConfig = { theme: 'light', defaultCurrency: 'ZAR', eulaAccepted: false, eulaVersionAccepted: null };

export const { AppConfigContext, AppConfigProvider, useAppConfig } = createAppConfig<AppConfig>({
  defaults: defaultAppConfig,
  load: () => startupCall('get_app_config'),
  save: (config) => call('save_app_config', { config }),
});
