// Paths of a project folder, as plain strings: nothing is normalised or resolved.

export interface ProjectPaths {
  projectDir: string;
  metaFile: string;
  vaultFile: string;
  runsDir: string;
  /** Re-identified copies: private, never in the folder that is shared. */
  restoredDir: string;
  outputRoot: string;
  outputXlsx: string;
  outputCsv: string;
  outputAi: string;
}

/**
 * Joins with a backslash when the base holds one, otherwise a forward slash; trailing
 * slashes and backslashes of the base are dropped first.
 */
export function joinPath(base: string, ...parts: string[]): string {
  const separator = base.includes('\\') ? '\\' : '/';
  return [base.replace(/[\\/]+$/, ''), ...parts].join(separator);
}

/** The last component after splitting at either separator. */
export function baseName(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] ?? '';
}

export function buildProjectPaths(root: string): ProjectPaths {
  const projectDir = joinPath(root, '.tolvar-sanitizer');
  const outputRoot = joinPath(root, 'sanitized-output');
  return {
    projectDir,
    metaFile: joinPath(projectDir, 'project.json'),
    vaultFile: joinPath(projectDir, 'vault.enc.json'),
    runsDir: joinPath(projectDir, 'runs'),
    restoredDir: joinPath(projectDir, 'restored'),
    outputRoot,
    outputXlsx: joinPath(outputRoot, 'xlsx'),
    outputCsv: joinPath(outputRoot, 'csv'),
    outputAi: joinPath(outputRoot, 'ai-export'),
  };
}
