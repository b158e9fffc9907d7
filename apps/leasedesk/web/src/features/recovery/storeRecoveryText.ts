// The labels of the start-up recovery prompt.
import type { StoreFileKey, StoreProblem } from '../../commands.ts';

export function storeFileTitle(file: StoreFileKey): string {
  return file === 'register' ? 'Lease register' : 'Workspace (companies and audit log)';
}

// "Restore the register from register_backup_….json"; only for a problem that offers a backup.
export function restoreLabel(problem: StoreProblem): string {
  const what = problem.file === 'register' ? 'the register' : 'the workspace';
  return `Restore ${what} from ${problem.backupName ?? ''}`;
}
