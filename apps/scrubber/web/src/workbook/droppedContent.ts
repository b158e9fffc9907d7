// What a source workbook holds that the sanitizing writer does not carry into its copy:
// charts (also whole chart sheets), pivot tables, and the shapes and text boxes of its
// drawings. Their parts are found by the content types the package declares for them,
// wherever the writer put them.
import type { ScanWarning } from '../project/projectFile.ts';
import { checkPackageLimits } from './packageLimits.ts';

export interface DroppedContent {
  charts: number;
  pivotTables: number;
  shapes: number;
}

const CONTENT_TYPE = 'application/vnd.openxmlformats-officedocument.';
const CHART = `${CONTENT_TYPE}drawingml.chart+xml`;
const PIVOT_TABLE = `${CONTENT_TYPE}spreadsheetml.pivotTable+xml`;
const DRAWING = `${CONTENT_TYPE}drawing+xml`;

const attribute = (element: string, name: string) => new RegExp(`\\b${name}\\s*=\\s*"([^"]*)"`).exec(element)?.[1] ?? '';

/** Part name → content type, from the package's overrides. */
function declaredParts(contentTypes: string): Map<string, string> {
  const parts = new Map<string, string>();
  for (const [element] of contentTypes.matchAll(/<(?:[A-Za-z]+:)?Override\b[^>]*>/g)) {
    parts.set(attribute(element, 'PartName').replace(/^\//, ''), attribute(element, 'ContentType'));
  }
  return parts;
}

/** A drawing's shapes (text boxes among them), with or without the namespace prefix. */
const shapesIn = (drawing: string) => drawing.match(/<(?:[A-Za-z]+:)?sp[\s>/]/g)?.length ?? 0;

export async function droppedContent(bytes: Uint8Array): Promise<DroppedContent> {
  const zip = await checkPackageLimits(bytes);
  const found: DroppedContent = { charts: 0, pivotTables: 0, shapes: 0 };
  const types = await zip.file('[Content_Types].xml')?.async('string');
  if (types === undefined) return found;
  for (const [part, type] of declaredParts(types)) {
    const entry = zip.file(part);
    if (!entry) continue;
    if (type === CHART) found.charts += 1;
    else if (type === PIVOT_TABLE) found.pivotTables += 1;
    else if (type === DRAWING) found.shapes += shapesIn(await entry.async('string'));
  }
  return found;
}

const counted = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;

/**
 * The warning for an output that leaves content of its source out, or none. It names
 * the output (its name is already free of approved values), never the source.
 */
export function droppedContentWarning(found: DroppedContent, source: string, outputName: string): ScanWarning | null {
  const parts = [
    found.charts > 0 ? counted(found.charts, 'chart', 'charts') : '',
    found.pivotTables > 0 ? counted(found.pivotTables, 'pivot table', 'pivot tables') : '',
    found.shapes > 0 ? counted(found.shapes, 'text box or shape', 'text boxes or shapes') : '',
  ].filter((part) => part !== '');
  if (parts.length === 0) return null;
  const listed = parts.length === 1 ? parts[0] : `${parts.slice(0, -1).join(', ')} and ${parts.at(-1)}`;
  return {
    code: 'content-dropped',
    fileName: source,
    message: `${outputName} leaves out ${listed} of its source workbook: their text cannot be sanitized, so they are not carried into the copy. Rebuild them from the sanitized data if you need them.`,
  };
}
