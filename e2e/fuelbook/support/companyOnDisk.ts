// A company document saved through the test host's own commands, as the program saves
// it, and read back from its file on disk.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import type { Testhost } from '../../lib/testhost';

export interface CompanyOnDisk {
  entityId: string;
  /** The company's document.json as it is on disk now. */
  onDisk(): DieselDocument;
}

/** Saves the document as the host's active company; a refused save fails the test. */
export async function saveCompanyOnDisk(host: Testhost, document: DieselDocument): Promise<CompanyOnDisk> {
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
  const entityId = loaded.workspace.activeEntityId;
  const saved = await host.invoke('save_diesel_document', {
    entityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document,
  });
  if (!saved.ok) throw new Error(`save_diesel_document refused the prepared company: ${JSON.stringify(saved.error)}`);
  return {
    entityId,
    onDisk: () => JSON.parse(readFileSync(join(host.dataDir, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument,
  };
}
