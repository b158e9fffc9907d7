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

/** Adds a second, empty client company to the host's workspace and keeps the first one open; answers its id. */
export async function addSecondCompany(host: Testhost, name: string): Promise<string> {
  const { addCompany } = await import('../../../apps/fuelbook/web/src/lib/model/workspace');
  const { createEmptyDocument } = await import('../../../apps/fuelbook/web/src/lib/model/document');
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: Parameters<typeof addCompany>[0] };
  const workspace = loaded.workspace;
  const now = new Date().toISOString();
  const added = addCompany(workspace, { name, now });
  if ('error' in added) throw new Error(added.error);
  const document = { ...createEmptyDocument(now), onboardingComplete: true };
  document.business = { ...document.business, name };
  const saved = await host.invoke('save_diesel_document', {
    entityId: added.activeEntityId, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: true, document,
  });
  if (!saved.ok) throw new Error(`save_diesel_document refused the second company: ${JSON.stringify(saved.error)}`);
  const stored = await host.invoke('save_diesel_workspace', { expectedRevision: workspace.revision, workspace: { ...added, activeEntityId: workspace.activeEntityId } });
  if (!stored.ok) throw new Error(`save_diesel_workspace refused the second company: ${JSON.stringify(stored.error)}`);
  return added.activeEntityId;
}
