// What a page probe reported through an alert, as the window's recorder wrote it
// (TOLVAR_TEST_RECORD): the JSON after `tag` and a space in the first recorded message
// that starts with them, or undefined while there is none.
import { existsSync, readFileSync } from 'node:fs';

export function alertReport<T>(record: string, tag: string): T | undefined {
  if (!existsSync(record)) return undefined;
  const prefix = `${tag} `;
  const line = readFileSync(record, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l) as { kind: string; message?: string })
    .find((e) => e.kind === 'message' && e.message?.startsWith(prefix));
  return line ? (JSON.parse(line.message!.slice(prefix.length)) as T) : undefined;
}
