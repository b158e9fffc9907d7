// The project file (project.json) and the source workbooks it names.
import { baseName } from './paths.ts';

export interface ProjectMeta {
  projectId: string;
  projectName: string;
  createdAt: string;
  updatedAt: string;
  appVersion: string;
  /** File names, not paths, of the source workbooks at the last save. */
  sourceFiles: string[];
}

/** What a scan found worth telling about one workbook. */
export interface ScanWarning {
  /** What the warning is about: "hidden-sheet", "formula-string-literal", "notes-present", "metadata-present" or "large-workbook". */
  code?: string;
  fileName: string;
  sheet?: string;
  cell?: string;
  message: string;
}

export type SourceStatus = 'imported' | 'scanned' | 'error';

export interface SourceWorkbook {
  /** The full path picked, or a bare file name from the project file. */
  path: string;
  fileName: string;
  status: SourceStatus;
  warnings: ScanWarning[];
  detections: number;
  error?: string;
}

export const RELINK_MESSAGE = 'Source location is not stored for privacy. Add this workbook again to relink it.';

/** The project file's text: two-space indentation. */
export function serializeProjectMeta(meta: ProjectMeta): string {
  return JSON.stringify(meta, null, 2);
}

/** Reads project.json; "Invalid project file." without an id or a name. */
export function parseProjectMeta(text: string): ProjectMeta {
  const value = JSON.parse(text) as Partial<ProjectMeta> | null;
  if (!value || typeof value !== 'object' || !value.projectId || !value.projectName) {
    throw new Error('Invalid project file.');
  }
  return { ...value, sourceFiles: Array.isArray(value.sourceFiles) ? value.sourceFiles : [] } as ProjectMeta;
}

/** A bare name awaits relinking ("error"); a path is "imported". */
export function filesFromMeta(meta: ProjectMeta): SourceWorkbook[] {
  return meta.sourceFiles.map((path) => {
    const bare = !/[\\/]/.test(path);
    const file: SourceWorkbook = { path, fileName: baseName(path), status: bare ? 'error' : 'imported', warnings: [], detections: 0 };
    if (bare) file.error = RELINK_MESSAGE;
    return file;
  });
}
