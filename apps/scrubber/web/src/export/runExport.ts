// The export run: all or nothing up to the first write. The gate must be open, no
// workbook may hold a location the writer cannot sanitise, and every output must pass
// the canary search in memory. Then each output is written, read back (it must be byte
// for byte the output searched) and let go before the next, and the detailed report is
// sealed into the private folder.
import { makeRunId } from '../lib/ids.ts';
import { jsonTextPieces } from '../lib/jsonPieces.ts';
import { readFileBytes, readTextFile, sealPiecesToFile, writeFileBytes, writeTextFile } from '../lib/nativeCommands.ts';
import { baseName, joinPath } from '../project/paths.ts';
import type { ScanWarning } from '../project/projectFile.ts';
import { saveProject, type ProjectSession } from '../project/projectOperations.ts';
import { nowIso } from '../vault/mappingVault.ts';
import { droppedContent, droppedContentWarning, type DroppedContent } from '../workbook/droppedContent.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { replacementRules, requireExportAllowed } from '../vault/vaultStats.ts';
import { resolveCollision, type CollisionPolicy } from './collisions.ts';
import { inspectWorkbook, splitFindings, type ExportFinding } from './inspect.ts';
import { outputFileName, SANITIZED_SUFFIX } from './outputNames.ts';
import { buildReplacer, type Replacer } from './replacer.ts';
import { buildDetailedReport, buildSafeReport, DISCLAIMERS, type ReportFile } from './reports.ts';
import { bindToProject } from './projectBinding.ts';
import { sanitizedCopy } from './sanitizedCopy.ts';
import { buildCsvFiles, buildMarkdown, type WorkbookValues } from './textExports.ts';
import {
  combineResults,
  exportCanaries,
  requireVerified,
  searchForms,
  verifyText,
  verifyXlsx,
  type SearchForm,
  type VerificationResult,
} from './verify.ts';
import { errorText } from '@tolvar/web/bridge';
import { timed } from '../lib/timed.ts';

export interface ExportOptions {
  xlsx: boolean;
  csv: boolean;
  markdown: boolean;
  report: boolean;
  collisionPolicy: CollisionPolicy;
}

export const DEFAULT_EXPORT_OPTIONS: ExportOptions = { xlsx: true, csv: false, markdown: false, report: false, collisionPolicy: 'version' };

export interface ExportSummary {
  outputFolder: string;
  xlsxFiles: string[];
  csvFiles: string[];
  aiFiles: string[];
  reportFiles: string[];
  totalReplacements: number;
  warnings: string[];
  verification: { outputsChecked: number; canariesChecked: number };
}

type Group = 'xlsx' | 'csv' | 'ai' | 'report';

interface Output {
  format: 'xlsx' | 'csv' | 'markdown' | 'json';
  group: Group;
  desiredPath: string;
  finalPath: string;
  bytes?: Uint8Array;
  text?: string;
}

// The detailed report's pieces, in characters: with its escapes each still fits in one
// of the window bridge's messages (about a megabyte), so no piece is gathered twice.
const DETAILED_REPORT_PIECE = 800_000;

const MARKDOWN_CODES: ReadonlySet<string> = new Set(['hidden-sheet', 'notes-present', 'invalid-date']);

async function verifyOutputs(outputs: readonly Output[], canaries: readonly string[], forms: readonly SearchForm[]): Promise<VerificationResult> {
  // One output at a time: each workbook's parts are opened for its search alone.
  const results: VerificationResult[] = [];
  for (const output of outputs) {
    const name = baseName(output.finalPath);
    results.push(
      output.format === 'xlsx'
        ? await verifyXlsx(name, output.bytes!, canaries, forms)
        : verifyText(output.format, name, output.text!, canaries, forms),
    );
  }
  const combined = combineResults(results);
  requireVerified(combined);
  return combined;
}

const sameBytes = (a: Uint8Array, b: Uint8Array) => a.length === b.length && a.every((byte, i) => byte === b[i]);

async function writeOutput(output: Output, overwrite: boolean): Promise<void> {
  if (output.format === 'xlsx') await writeFileBytes(output.finalPath, output.bytes!, overwrite);
  else await writeTextFile(output.finalPath, output.text!, overwrite);
}

/**
 * Reads a written output back and holds it to what was searched: the same bytes (the
 * same text) as the verified output, so what the search found holds for the file on
 * disk. The output's content is let go once it is confirmed.
 */
async function confirmWritten(output: Output): Promise<void> {
  const same =
    output.format === 'xlsx'
      ? sameBytes(await readFileBytes(output.finalPath), output.bytes!)
      : (await readTextFile(output.finalPath)) === output.text;
  if (!same) {
    throw new Error(
      `Independent export verification failed: ${baseName(output.finalPath)} as read back from disk is not the output that was verified. No sanitized-success status was recorded.`,
    );
  }
  delete output.bytes;
  delete output.text;
}

/** One workbook's share of the run, with nothing of the loaded workbook or its source left in it. */
interface PreparedOutputs {
  /** The sanitized copy bound to its project, when the workbook output is wanted. */
  bytes?: Uint8Array;
  replaced: number;
  warnings: ScanWarning[];
  values?: WorkbookValues;
  dropped: DroppedContent;
}

/**
 * Reads, loads and inspects one workbook; when `proceed()` still holds after the
 * inspection, sanitizes it and binds the copy (its failure is the rejection of
 * `sanitized`, awaited by the caller). The loaded workbook (its largest form in memory)
 * and the source bytes are let go on return, before the text exports are built.
 */
async function prepareWorkbook(
  path: string,
  fileName: string,
  replacer: Replacer,
  projectId: string,
  options: ExportOptions,
  proceed: () => boolean,
): Promise<{ blockers: ExportFinding[]; sanitized?: Promise<PreparedOutputs> }> {
  let source: Uint8Array | undefined = await timed('read', () => readFileBytes(path));
  let workbook: Awaited<ReturnType<typeof loadWorkbook>> | undefined = await timed('load', () => loadWorkbook(source!));
  const blockers = splitFindings(timed('inspect', () => inspectWorkbook(workbook!, fileName, replacer))).hardBlockers;
  if (blockers.length > 0 || !proceed()) return { blockers };
  const sanitize = async (): Promise<PreparedOutputs> => {
    const dropped = await timed('dropped content', () => droppedContent(source!));
    source = undefined;
    const copy = await timed('sanitize and write', () => sanitizedCopy(workbook!, fileName, replacer, options.csv || options.markdown));
    workbook = undefined;
    const bytes = options.xlsx ? await timed('bind to project', () => bindToProject(copy.data, projectId)) : undefined;
    return { bytes, replaced: copy.replaced, warnings: copy.warnings, values: copy.values, dropped };
  };
  const sanitized = sanitize();
  // Settled here, so the workbook is spent before the caller goes on; a failure stays in the promise.
  await sanitized.catch(() => undefined);
  return { blockers, sanitized };
}

export async function runExport(project: ProjectSession, options: ExportOptions): Promise<ExportSummary> {
  return (await runExportWritten(project, options)).summary;
}

/** The run, with the full path of every output written (for the export history). */
async function runExportWritten(project: ProjectSession, options: ExportOptions): Promise<{ summary: ExportSummary; written: string[] }> {
  requireExportAllowed(project.vault);
  const replacer = buildReplacer(replacementRules(project.vault));
  const canaries = exportCanaries(project.vault);
  const forms = searchForms(project.vault);
  const runAt = nowIso();
  const runId = makeRunId();
  const { paths } = project;
  const summary: ExportSummary = {
    outputFolder: paths.outputRoot,
    xlsxFiles: [],
    csvFiles: [],
    aiFiles: [],
    reportFiles: [],
    totalReplacements: 0,
    warnings: [],
    verification: { outputsChecked: 0, canariesChecked: canaries.length },
  };

  // Each workbook is loaded once: inspected untouched, then (while no workbook so far
  // is blocked) sanitized where it stands, written, and its values read for the text
  // exports. Every workbook is inspected, so the blockers named are all of them.
  const readable = project.files.filter((file) => file.status !== 'error');
  const hardBlockers: ExportFinding[] = [];
  let failure: unknown;
  const outputs: Output[] = [];
  const add = (output: Omit<Output, 'finalPath'>) => outputs.push({ ...output, finalPath: output.desiredPath });
  const files: ReportFile[] = [];
  for (const [position, file] of readable.entries()) {
    const proceed = () => hardBlockers.length === 0 && failure === undefined;
    const prepared = await prepareWorkbook(file.path, file.fileName, replacer, project.meta.projectId, options, proceed);
    for (const blocker of prepared.blockers) hardBlockers.push(blocker);
    if (!proceed()) continue;
    try {
      const sanitized = await prepared.sanitized!;
      const name = outputFileName(file.fileName, replacer, position);
      const warnings: ScanWarning[] = [...sanitized.warnings];
      if (name.warning) warnings.push(name.warning);
      const dropped = droppedContentWarning(sanitized.dropped, file.fileName, name.fileName);
      if (dropped) warnings.push(dropped);
      const stem = name.fileName.slice(0, -SANITIZED_SUFFIX.length);
      if (sanitized.bytes) add({ format: 'xlsx', group: 'xlsx', desiredPath: joinPath(paths.outputXlsx, name.fileName), bytes: sanitized.bytes });
      if (sanitized.values) {
        const values = sanitized.values;
        for (const warning of values.warnings) warnings.push({ ...warning, fileName: file.fileName });
        if (options.csv) {
          for (const csv of timed('csv', () => buildCsvFiles(values.sheets, stem, replacer))) {
            add({ format: 'csv', group: 'csv', desiredPath: joinPath(paths.outputCsv, csv.fileName), text: csv.content });
            if (csv.truncated) summary.warnings.push(`${csv.fileName}: sheet truncated in CSV export.`);
          }
        }
        if (options.markdown) {
          const markdownWarnings = [...file.warnings, ...warnings]
            .filter((w) => w.code !== undefined && MARKDOWN_CODES.has(w.code))
            .map((w) => replacer.apply(w.message).text);
          const text = timed('markdown', () =>
            buildMarkdown({
              projectName: project.meta.projectName,
              workbookLabel: stem,
              runAt,
              appVersion: project.appVersion,
              sheets: values.sheets,
              warnings: markdownWarnings,
              replacer,
            }),
          );
          add({ format: 'markdown', group: 'ai', desiredPath: joinPath(paths.outputAi, `${stem}.md`), text });
        }
      }
      summary.totalReplacements += sanitized.replaced;
      files.push({ originalFileName: file.fileName, sanitizedFileName: name.fileName, replacements: sanitized.replaced, warnings: [...file.warnings, ...warnings] });
    } catch (error) {
      // A blocker in a later workbook is the first thing the user must mend.
      failure = error;
    }
  }
  if (hardBlockers.length > 0) {
    throw new Error(
      `Sanitized export is blocked by ${hardBlockers.length} unsupported sensitive workbook location(s): ${hardBlockers
        .slice(0, 8)
        .map((f) => f.message)
        .join(' | ')}`,
    );
  }
  if (failure !== undefined) throw failure;

  const taken = new Set<string>();
  const listOf: Record<Group, string[]> = { xlsx: summary.xlsxFiles, csv: summary.csvFiles, ai: summary.aiFiles, report: summary.reportFiles };
  for (const output of outputs) {
    output.finalPath = await resolveCollision(output.desiredPath, options.collisionPolicy, taken);
    listOf[output.group].push(baseName(output.finalPath));
  }
  const run = {
    projectName: project.meta.projectName,
    appVersion: project.appVersion,
    runAt,
    files,
    outputs: { xlsx: [...summary.xlsxFiles], csv: [...summary.csvFiles], aiExport: [...summary.aiFiles] },
    vault: project.vault,
    replacer,
  };
  if (options.report) {
    const report: Output = {
      format: 'json',
      group: 'report',
      desiredPath: joinPath(paths.outputRoot, `${runId}-report.json`),
      finalPath: '',
      text: timed('safe report', () => JSON.stringify(buildSafeReport(run), null, 2)),
    };
    report.finalPath = await resolveCollision(report.desiredPath, options.collisionPolicy, taken);
    summary.reportFiles.push(baseName(report.finalPath));
    outputs.push(report);
  }

  const verified = await timed('verify', () => verifyOutputs(outputs, canaries, forms));
  const overwrite = options.collisionPolicy === 'replace';
  // One output at a time, each confirmed and let go before the next is written.
  for (const output of outputs) {
    await timed('write', () => writeOutput(output, overwrite));
    await timed('read back and verify', () => confirmWritten(output));
  }
  summary.verification = { outputsChecked: verified.outputsChecked, canariesChecked: verified.canariesChecked };

  const detailedPath = await resolveCollision(joinPath(paths.runsDir, `${runId}-detailed-report.enc.json`), 'version');
  // Built, sent and sealed in pieces: the report of a large ledger runs to tens of
  // millions of characters, and the page never holds its text whole.
  await timed('seal and write detailed report', () =>
    sealPiecesToFile(detailedPath, project.passphrase, jsonTextPieces(buildDetailedReport(run), DETAILED_REPORT_PIECE), false),
  );

  // One at a time: a ledger's warnings can outnumber the arguments a call takes.
  for (const file of files) for (const warning of file.warnings) summary.warnings.push(replacer.apply(warning.message).text);
  summary.warnings.push(...DISCLAIMERS);
  return { summary, written: outputs.map((output) => output.finalPath) };
}

export async function exportWithHistory(project: ProjectSession, options: ExportOptions): Promise<ExportSummary> {
  const vault = project.vault;
  vault.exports ??= [];
  const record = {
    exportId: `export-${Date.now()}`,
    requestedAt: nowIso(),
    collisionPolicy: options.collisionPolicy,
    status: 'failed' as 'failed' | 'verified' | 'cancelled',
    outputPaths: [] as string[],
    completedAt: '',
    verification: { outputsChecked: 0, canariesChecked: 0 },
    message: undefined as string | undefined,
  };
  vault.exports.push(record);
  try {
    const { summary, written } = await runExportWritten(project, options);
    record.status = 'verified';
    record.completedAt = nowIso();
    record.outputPaths = written;
    record.verification = { ...summary.verification };
    delete record.message;
    project.dirty = true;
    await timed('save project', () => saveProject(project));
    return summary;
  } catch (error) {
    record.status = options.collisionPolicy === 'cancel' ? 'cancelled' : 'failed';
    record.completedAt = nowIso();
    record.message = errorText(error);
    project.dirty = true;
    try {
      await saveProject(project);
    } catch {
      // The run's own error is the one the user needs to see.
    }
    throw error;
  }
}
