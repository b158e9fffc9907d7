import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { commandsSentBy } from '@tolvar/web/startupCalls';
import { STARTUP_COMMANDS, createAvailabilityLoader } from './availability.ts';
import { COMMANDS, LAUNCH_COMMANDS, type ToolAvailability } from './commands.ts';
import {
  TOOL_TILES,
  combineVatStatus,
  initialStatuses,
  readinessSummary,
  statusesFromAvailability,
  tileIsLaunching,
  tileNumber,
  tileStatus,
  unknownStatuses,
  type ToolStatus,
} from './tools.ts';

const checking: ToolStatus = { status: 'checking', reason: null };
const available: ToolStatus = { status: 'available', reason: null };
const unknown: ToolStatus = { status: 'unknown', reason: null };
const missing = (reason: string | null): ToolStatus => ({ status: 'unavailable', reason });

describe('commands and tiles', () => {
  it('lists the six launch commands in table order and the seven commands', () => {
    expect(LAUNCH_COMMANDS).toEqual([
      'launch_adk',
      'launch_lease',
      'launch_tax',
      'launch_sanitizer',
      'launch_vat',
      'launch_diesel',
    ]);
    expect(Object.keys(COMMANDS)).toEqual([...LAUNCH_COMMANDS, 'tool_availability']);
    expect(Object.values(COMMANDS).every((spec) => spec.run === 'sync' && spec.keys.length === 0)).toBe(true);
  });

  it('has five tiles in display order, numbered with two digits', () => {
    expect(TOOL_TILES.map((t) => [t.id, t.command, t.label])).toEqual([
      ['adk', 'launch_adk', 'Assetdesk'],
      ['lease', 'launch_lease', 'Leasedesk'],
      ['tax', 'launch_tax', 'Taxdesk'],
      ['sanitizer', 'launch_sanitizer', 'Scrubber'],
      ['vat', 'launch_vat', 'Vatdesk'],
    ]);
    expect(TOOL_TILES[3]?.description).toBe('Clean Excel files before AI use · Excel only');
    expect(TOOL_TILES[4]?.detail).toBe('Opens a chooser: Normal VAT or Fuelbook.');
    expect(TOOL_TILES.filter((t) => t.detail)).toHaveLength(1);
    expect(tileNumber(0)).toBe('01');
    expect(tileNumber(4)).toBe('05');
  });
});

describe('statusesFromAvailability', () => {
  it('starts all six checking and takes each row, ignoring other commands', () => {
    const rows: ToolAvailability[] = [
      { command: 'launch_adk', available: true, reason: null },
      { command: 'launch_tax', available: false, reason: 'Could not find Taxdesk at …' },
      { command: 'launch_other', available: true, reason: null },
      { command: 'LAUNCH_LEASE', available: true, reason: null },
    ];
    const statuses = statusesFromAvailability(rows);
    expect(statuses.launch_adk).toEqual(available);
    expect(statuses.launch_tax).toEqual(missing('Could not find Taxdesk at …'));
    expect(statuses.launch_lease).toEqual(checking);
    expect(Object.keys(statuses)).toEqual([...LAUNCH_COMMANDS]);
    expect(initialStatuses().launch_vat).toEqual(checking);
    expect(unknownStatuses().launch_diesel).toEqual(unknown);
  });
});

describe('combineVatStatus', () => {
  it('follows the first matching rule', () => {
    expect(combineVatStatus(available, missing('d'))).toEqual(available);
    expect(combineVatStatus(missing('v'), available)).toEqual(available);
    expect(combineVatStatus(checking, missing('d'))).toEqual(checking);
    expect(combineVatStatus(missing('v'), checking)).toEqual(checking);
    expect(combineVatStatus(missing('v'), missing('d'))).toEqual(missing('v'));
    expect(combineVatStatus(missing(null), missing('d'))).toEqual(missing('d'));
    expect(combineVatStatus(missing(null), missing(null))).toEqual(missing('Vatdesk tools are not installed.'));
    expect(combineVatStatus(unknown, missing('d'))).toEqual(unknown);
    expect(combineVatStatus(unknown, unknown)).toEqual(unknown);
  });

  it('gives the VAT tile the combined status and the others their own', () => {
    const statuses = statusesFromAvailability([
      { command: 'launch_vat', available: false, reason: 'v' },
      { command: 'launch_diesel', available: true, reason: null },
      { command: 'launch_adk', available: false, reason: 'a' },
    ]);
    const vat = TOOL_TILES[4]!;
    expect(tileStatus(vat, statuses)).toEqual(available);
    expect(tileStatus(TOOL_TILES[0]!, statuses)).toEqual(missing('a'));
    expect(tileIsLaunching(vat, 'launch_diesel')).toBe(true);
    expect(tileIsLaunching(vat, 'launch_vat')).toBe(true);
    expect(tileIsLaunching(TOOL_TILES[0]!, 'launch_vat')).toBe(false);
    expect(tileIsLaunching(TOOL_TILES[0]!, null)).toBe(false);
  });
});

describe('readinessSummary', () => {
  it('warns when any tile is unavailable, before checking or unknown', () => {
    const statuses = statusesFromAvailability([{ command: 'launch_tax', available: false, reason: 'x' }]);
    expect(readinessSummary(statuses)).toEqual({ tone: 'warning', label: 'Some tools unavailable' });
  });

  it('reads checking, unknown and ready in that order', () => {
    expect(readinessSummary(initialStatuses())).toEqual({ tone: 'checking', label: 'Checking local tools' });
    expect(readinessSummary(unknownStatuses())).toEqual({ tone: 'unknown', label: 'Availability not checked' });
    const all = statusesFromAvailability(LAUNCH_COMMANDS.map((command) => ({ command, available: true, reason: null })));
    expect(readinessSummary(all)).toEqual({ tone: 'ready', label: 'Launcher ready' });
  });

  it('ignores fuelbook alone when vatdesk is available (the VAT tile is available)', () => {
    const rows = LAUNCH_COMMANDS.map((command) => ({
      command,
      available: command !== 'launch_diesel',
      reason: command === 'launch_diesel' ? 'no fuelbook' : null,
    }));
    expect(readinessSummary(statusesFromAvailability(rows)).label).toBe('Launcher ready');
  });

  it('stays checking when a row is missing and nothing is unavailable', () => {
    const rows = LAUNCH_COMMANDS.filter((c) => c !== 'launch_lease').map((command) => ({
      command,
      available: true,
      reason: null,
    }));
    expect(readinessSummary(statusesFromAvailability(rows)).label).toBe('Checking local tools');
  });
});

describe('loadToolAvailability', () => {
  it('asks once and hands out the same result, also after a failure', async () => {
    const check = vi.fn().mockRejectedValue('no');
    const load = createAvailabilityLoader(check);
    const first = load();
    const second = load();
    expect(first).toBe(second);
    await expect(first).rejects.toBe('no');
    await expect(load()).rejects.toBe('no');
    expect(check).toHaveBeenCalledTimes(1);
  });

  it('takes the check that index.html sends', () => {
    const html = readFileSync(join(__dirname, '..', 'index.html'), 'utf8');
    expect(commandsSentBy(html, '__toolhubStartup')).toEqual([...STARTUP_COMMANDS]);
  });
});
