// The test host's open company with a prepared document saved over it through the
// host's own store command, and the document as the host keeps it on disk.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { DieselDocument } from '../../../apps/fuelbook/web/src/lib/model/document';
import type { Testhost } from '../../lib/testhost';

export interface CompanyOnDisk {
  entityId: string;
  /** The company's document as stored now. */
  onDisk(): DieselDocument;
}

export async function saveCompanyDocument(host: Testhost, document: DieselDocument): Promise<CompanyOnDisk> {
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
  const entityId = loaded.workspace.activeEntityId;
  const saved = await host.invoke('save_diesel_document', {
    entityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document,
  });
  if (!saved.ok) throw new Error(`the test host refused the document: ${JSON.stringify(saved.error)}`);
  return { entityId, onDisk: () => JSON.parse(readFileSync(join(host.dataDir, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument };
}
