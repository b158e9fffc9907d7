import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { expect, test } from 'vitest';
import { STARTUP_COMMANDS } from './startupCalls.ts';

test('index.html sends the start-up calls this module takes, in the same order', () => {
  const html = readFileSync(join(__dirname, '..', 'index.html'), 'utf8');
  const script = [...html.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]!).find((s) => s.includes('__leasedeskStartup'));
  expect(script).toBeDefined();
  const list = script!.match(/\[((?:'[a-z_]+',?)+)\]/)?.[1]?.split(',').map((c) => c.slice(1, -1));
  expect(list).toEqual([...STARTUP_COMMANDS]);
});
