// Damaged stored files across restarts: a program's data folder is seeded once with
// good data (saved twice, so a backup exists), then each round starts from a copy of
// it, damages one stored file one way, starts the program's test host on the folder
// and asks the program what it makes of it. A round passes when the good data is
// still there (read or restored from its backup), the user is told, the damaged
// bytes are kept, and the backup can still be reached.
import { cpSync, existsSync, readFileSync, rmSync, unlinkSync, writeFileSync } from 'node:fs';
import { freshDir } from './paths';
import { startTesthost, type Testhost } from './testhost';

export const DAMAGES = ['truncated', 'zero-filled', 'flipped bytes', 'garbage', 'empty', 'deleted'] as const;
export type Damage = (typeof DAMAGES)[number];

// Writes the damage over `path` and answers the bytes now there (none when deleted).
export function damageFile(path: string, kind: Damage): Buffer | null {
  const good = readFileSync(path);
  let bytes: Buffer;
  switch (kind) {
    case 'deleted':
      unlinkSync(path);
      return null;
    case 'truncated':
      bytes = good.subarray(0, Math.floor(good.length / 2));
      break;
    case 'zero-filled':
      bytes = Buffer.alloc(good.length);
      break;
    case 'flipped bytes':
      bytes = Buffer.from(good);
      for (let i = 0; i < bytes.length; i += 5) bytes[i] = bytes[i]! ^ 0xff;
      break;
    case 'garbage':
      bytes = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.from('\u00ff not a document \u0000')]);
      break;
    case 'empty':
      bytes = Buffer.alloc(0);
      break;
  }
  writeFileSync(path, bytes);
  return bytes;
}

// What the program answered about one damaged file.
export interface Examined {
  // The seeded data, read or restored from the backup.
  goodData: boolean;
  // What the user is shown about the damage (empty: nothing).
  told: string;
  // The backup is still there and reads.
  backupReachable: boolean;
}

export interface StoredFile {
  name: string;
  // The file's path inside the data folder.
  path(dataDir: string): string;
  // Where the damaged bytes are kept once the program has seen them.
  damagedCopy(dataDir: string): string;
  // Asks the program (through its test host on the damaged folder) about the file;
  // may restore it from the backup the way the page's action does.
  examine(host: Testhost, dataDir: string, damage: Damage): Promise<Examined>;
}

export interface FaultTable {
  program: string;
  // Writes the good data through the program's own commands.
  seed(host: Testhost, dataDir: string): Promise<void>;
  files: StoredFile[];
}

export interface Round {
  round: number;
  file: string;
  damage: Damage;
  failures: string[];
}

// `rounds` restarts, each with the next pair of the table's files × damages (every pair
// at least once when there are no more pairs than rounds).
export async function runFaultRounds(table: FaultTable, rounds = 31): Promise<Round[]> {
  const seeded = freshDir(`${table.program}-seeded`);
  const seeding = await startTesthost(table.program, {}, { dataDir: seeded });
  try {
    await table.seed(seeding, seeded);
  } finally {
    await seeding.stop();
  }
  const pairs = table.files.flatMap((file) => DAMAGES.map((damage) => ({ file, damage })));
  const work = freshDir(`${table.program}-damaged`);
  const results: Round[] = [];
  try {
    for (let round = 0; round < rounds; round += 1) {
      const { file, damage } = pairs[round % pairs.length]!;
      rmSync(work, { recursive: true, force: true });
      cpSync(seeded, work, { recursive: true });
      const damaged = damageFile(file.path(work), damage);
      const host = await startTesthost(table.program, {}, { dataDir: work });
      const failures: string[] = [];
      try {
        const seen = await file.examine(host, work, damage);
        if (!seen.goodData) failures.push('the good data is gone');
        if (seen.told.trim() === '') failures.push('the user is not told');
        if (!seen.backupReachable) failures.push('the backup cannot be reached');
        if (damaged !== null) {
          const copy = file.damagedCopy(work);
          if (!existsSync(copy)) failures.push(`the damaged bytes are not kept (${copy})`);
          else if (!readFileSync(copy).equals(damaged)) failures.push('the kept copy is not the damaged bytes');
        }
      } catch (error) {
        failures.push(String(error));
      } finally {
        await host.stop();
      }
      results.push({ round, file: file.name, damage, failures });
    }
  } finally {
    rmSync(work, { recursive: true, force: true });
    rmSync(seeded, { recursive: true, force: true });
  }
  return results;
}

// The rounds that failed, one line each, for the test's message.
export function failedRounds(results: Round[]): string[] {
  return results.filter((r) => r.failures.length > 0).map((r) => `round ${r.round}: ${r.file} ${r.damage}: ${r.failures.join('; ')}`);
}

// What a test holds the rounds to: how many ran, how many file × damage pairs they
// covered, and the failed ones (none).
export async function faultRoundsSummary(table: FaultTable, rounds = 31): Promise<{ rounds: number; pairs: number; failed: string[] }> {
  const results = await runFaultRounds(table, rounds);
  return { rounds: results.length, pairs: new Set(results.map((r) => `${r.file}/${r.damage}`)).size, failed: failedRounds(results) };
}

// A command's value, or an error naming the command and its refusal.
export async function valueOf<T = any>(host: Testhost, command: string, args: unknown = {}): Promise<T> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value as T;
}
