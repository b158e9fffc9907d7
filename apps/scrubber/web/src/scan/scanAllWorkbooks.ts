// The scan of every source workbook of the open project, one after another: each
// file's detections are merged into the vault, each failure stays on its file, and
// the project is saved.
import { readFileBytes } from '../lib/nativeCommands.ts';
import { saveProject, type ProjectSession } from '../project/projectOperations.ts';
import { ingestDetections, type Detection } from '../vault/mappingVault.ts';
import { collectWorkbookDetections, fileNameDetections } from './collectDetections.ts';
import { scanWorkbook } from './scanWorkbook.ts';
import { errorText } from '@tolvar/web/bridge';

export interface ScanOutcome {
  filesScanned: number;
  filesFailed: number;
}

export async function scanAllWorkbooks(project: ProjectSession): Promise<ScanOutcome> {
  const detections: Detection[] = [];
  let filesFailed = 0;
  for (const file of project.files) {
    try {
      const scanned = await scanWorkbook(await readFileBytes(file.path), file.fileName);
      const found = [...collectWorkbookDetections(scanned), ...fileNameDetections(file.fileName)];
      // One at a time: a ledger can give hundreds of thousands, more than a call takes arguments.
      for (const detection of found) detections.push(detection);
      file.status = 'scanned';
      file.warnings = scanned.warnings;
      file.detections = found.length;
      delete file.error;
    } catch (error) {
      file.status = 'error';
      file.error = errorText(error);
      filesFailed++;
    }
  }
  ingestDetections(
    project.vault,
    detections,
    project.files.map((file) => file.fileName),
  );
  project.dirty = true;
  await saveProject(project);
  return { filesScanned: project.files.filter((file) => file.status === 'scanned').length, filesFailed };
}
