// A tax workbook as taxdesk's native side keeps it on disk: the file record around the
// page's workbook (its id, the entity and year of assessment, the schema version and the
// times), two-space indented, as <id>.taxworkbook.json in the Workbooks folder of the
// program's data folder.
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { TaxWorkbook } from '../../apps/taxdesk/web/src/engine/workbook.ts';

// The stored files' schema version that the native side writes today.
const SCHEMA_VERSION = 'v0.1.1';

// Writes the file under `dataDir` (the program's data folder) and returns its text.
export function writeStoredWorkbook(dataDir: string, id: string, workbook: TaxWorkbook, savedAt = '2026-01-01T00:00:00Z'): string {
  const text = JSON.stringify(
    { createdAt: savedAt, entityName: workbook.companyName, id, schemaVersion: SCHEMA_VERSION, updatedAt: savedAt, workbook, yearOfAssessment: workbook.financialYearEnd },
    null,
    2,
  );
  mkdirSync(join(dataDir, 'Workbooks'), { recursive: true });
  writeFileSync(join(dataDir, 'Workbooks', `${id}.taxworkbook.json`), text);
  return text;
}
