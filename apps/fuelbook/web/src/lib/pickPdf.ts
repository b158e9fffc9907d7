// The native open-file dialog for one PDF, under the given title.
import { invoke } from '@tolvar/web/bridge';

export type Picked = { kind: 'cancelled' } | { kind: 'path'; path: string } | { kind: 'not_one' };

export async function pickOnePdf(title: string): Promise<Picked> {
  const chosen = (await invoke('dialog:open', {
    options: Object.freeze({ title, multiple: false, filters: [{ name: 'PDF document', extensions: ['pdf'] }] }),
  })) as string | string[] | null;
  if (chosen === null || chosen === undefined) return { kind: 'cancelled' };
  const paths = Array.isArray(chosen) ? chosen : [chosen];
  return paths.length === 1 && typeof paths[0] === 'string' ? { kind: 'path', path: paths[0] } : { kind: 'not_one' };
}
