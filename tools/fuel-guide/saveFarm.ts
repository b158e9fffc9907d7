// Saves the demo farm in a sample state as the test host's active company, as the program
// saves a company: the document, then the workspace entry renamed after the business.
import type { GuideScenario } from '../../apps/fuelbook/web/src/features/guide/fuelGuideScreenshots';
import type { DieselWorkspace } from '../../apps/fuelbook/web/src/records';
import { renameCompany } from '../../apps/fuelbook/web/src/lib/model/workspace';
import type { Testhost } from '../../e2e/lib/testhost';
import { demoFarm, FARM_NAME } from './demoFarm';

export async function saveDemoFarm(host: Testhost, scenario: GuideScenario): Promise<void> {
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: DieselWorkspace };
  const { workspace } = loaded;
  const saved = await host.invoke('save_diesel_document', {
    entityId: workspace.activeEntityId, expectedWorkspaceRevision: workspace.revision, allowUnregisteredEntity: false, document: demoFarm(scenario),
  });
  if (!saved.ok) throw new Error(`the ${scenario} farm was not saved: ${JSON.stringify(saved.error)}`);
  const renamed = await host.invoke('save_diesel_workspace', {
    expectedRevision: workspace.revision, workspace: renameCompany(workspace, workspace.activeEntityId, FARM_NAME, '2026-07-01T06:00:00.000Z'),
  });
  if (!renamed.ok) throw new Error(`the farm's workspace entry was not renamed: ${JSON.stringify(renamed.error)}`);
}
