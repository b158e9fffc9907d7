import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { commandsSentBy } from '@tolvar/web/startupCalls';
import { STARTUP_COMMANDS } from './startupCalls.ts';

test('index.html sends the start-up call the store takes', () => {
  const html = readFileSync(join(__dirname, '..', '..', 'index.html'), 'utf8');
  expect(commandsSentBy(html, '__taxdeskStartup')).toEqual([...STARTUP_COMMANDS]);
});
