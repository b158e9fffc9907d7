// A value as the bridge carries it: its JSON text parsed again (undefined members gone).
import type { StoredJson } from '@tolvar/web/storedJson.ts';

export const asSent = (value: StoredJson | object): StoredJson => JSON.parse(JSON.stringify(value)) as StoredJson;
