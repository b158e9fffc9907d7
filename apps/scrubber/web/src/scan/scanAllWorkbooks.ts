// The scan of every source workbook of the open project, one after another: each
// file's detections are merged into the vault, each failure stays on its file, and
// the project is saved.
import { readFileBytes } from '../lib/nativeCommands.ts';
import { saveProject, type ProjectSession } from '../project/projectOperations.ts';
import { ingestDetections, type Detection } from '../vault/mappingVault.ts';
import { cellDetections, fileNameDetections, outlineDetections } from './collectDetections.ts';
import { scanWorkbookCells } from './scanWorkbook.ts';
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
      // Each cell's detections as the scan reaches it (collectWorkbookDetections' order):
      // the cells of a ledger are never all held at once beside its workbook.
      const found: Detection[] = [];
      const add = (more: Detection[]) => {
        // One at a time: a ledger can give hundreds of thousands, more than a call takes arguments.
        for (const detection of more) found.push(detection);
      };
      const scanned = await scanWorkbookCells(await readFileBytes(file.path), file.fileName, (cell) => add(cellDetections(file.fileName, cell)));
      add(outlineDetections(scanned));
      add(fileNameDetections(file.fileName));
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
