import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { commandsSentBy } from '@tolvar/web/startupCalls';
import { STARTUP_COMMANDS } from './startupCalls.ts';

test('the start-up script sends the call the configuration provider takes, and index.html loads it before the page script', () => {
  const web = join(__dirname, '..', '..');
  const script = readFileSync(join(web, 'public', 'startup-calls.js'), 'utf8');
  expect(commandsSentBy(`<script>${script}</script>`, '__assetdeskStartup')).toEqual([...STARTUP_COMMANDS]);
  const html = readFileSync(join(web, 'index.html'), 'utf8');
  expect(html).toMatch(/<script src="\.\/startup-calls\.js"><\/script>[\s\S]*<script type="module"/);
});
