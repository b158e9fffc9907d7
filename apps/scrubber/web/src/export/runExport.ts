// The export run: all or nothing up to the first write. The gate must be open, no
// workbook may hold a location the writer cannot sanitise, and every output must pass
// the canary search in memory; after writing, every output is read back and searched
// again, and the detailed report is sealed into the private folder.
import { makeRunId } from '../lib/ids.ts';
import { readFileBytes, readTextFile, vaultSeal, writeFileBytes, writeTextFile } from '../lib/nativeCommands.ts';
import { baseName, joinPath } from '../project/paths.ts';
import type { ScanWarning } from '../project/projectFile.ts';
import { saveProject, type ProjectSession } from '../project/projectOperations.ts';
import { nowIso } from '../vault/mappingVault.ts';
import { droppedContent, droppedContentWarning } from '../workbook/droppedContent.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { replacementRules, requireExportAllowed } from '../vault/vaultStats.ts';
import { resolveCollision, type CollisionPolicy } from './collisions.ts';
import { inspectWorkbook, splitFindings, type ExportFinding } from './inspect.ts';
import { outputFileName, SANITIZED_SUFFIX } from './outputNames.ts';
import { buildReplacer } from './replacer.ts';
import { buildDetailedReport, buildSafeReport, DISCLAIMERS, type ReportFile } from './reports.ts';
import { bindToProject } from './projectBinding.ts';
import { sanitizedCopy } from './sanitizedCopy.ts';
import { buildCsvFiles, buildMarkdown } from './textExports.ts';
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

const MARKDOWN_CODES: ReadonlySet<string> = new Set(['hidden-sheet', 'notes-present', 'invalid-date']);

async function verifyOutputs(
  outputs: readonly Output[],
  canaries: readonly string[],
  forms: readonly SearchForm[],
  read?: (o: Output) => Promise<Output>,
): Promise<VerificationResult> {
  const results = await Promise.all(
    outputs.map(async (original) => {
      const output = read ? await read(original) : original;
      const name = baseName(output.finalPath);
      return output.format === 'xlsx'
        ? verifyXlsx(name, output.bytes!, canaries, forms)
        : verifyText(output.format, name, output.text!, canaries, forms);
    }),
  );
  const combined = combineResults(results);
  requireVerified(combined);
  return combined;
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
    const source = await timed('read', () => readFileBytes(file.path));
    const workbook = await timed('load', () => loadWorkbook(source));
    for (const blocker of splitFindings(timed('inspect', () => inspectWorkbook(workbook, file.fileName, replacer))).hardBlockers) hardBlockers.push(blocker);
    if (hardBlockers.length > 0 || failure !== undefined) continue;
    try {
      const sanitized = await timed('sanitize and write', () => sanitizedCopy(workbook, file.fileName, replacer, options.csv || options.markdown));
      const name = outputFileName(file.fileName, replacer, position);
      const warnings: ScanWarning[] = [...sanitized.warnings];
      if (name.warning) warnings.push(name.warning);
      const dropped = droppedContentWarning(await timed('dropped content', () => droppedContent(source)), file.fileName, name.fileName);
      if (dropped) warnings.push(dropped);
      const stem = name.fileName.slice(0, -SANITIZED_SUFFIX.length);
      if (options.xlsx) {
        const bytes = await timed('bind to project', () => bindToProject(sanitized.data, project.meta.projectId));
        add({ format: 'xlsx', group: 'xlsx', desiredPath: joinPath(paths.outputXlsx, name.fileName), bytes });
      }
      if (sanitized.values) {
        const values = sanitized.values;
        for (const warning of values.warnings) warnings.push({ ...warning, fileName: file.fileName });
        if (options.csv) {
          for (const csv of buildCsvFiles(values.sheets, stem, replacer)) {
            add({ format: 'csv', group: 'csv', desiredPath: joinPath(paths.outputCsv, csv.fileName), text: csv.content });
            if (csv.truncated) summary.warnings.push(`${csv.fileName}: sheet truncated in CSV export.`);
          }
        }
        if (options.markdown) {
          const markdownWarnings = [...file.warnings, ...warnings]
            .filter((w) => w.code !== undefined && MARKDOWN_CODES.has(w.code))
            .map((w) => replacer.apply(w.message).text);
          const text = buildMarkdown({
            projectName: project.meta.projectName,
            workbookLabel: stem,
            runAt,
            appVersion: project.appVersion,
            sheets: values.sheets,
            warnings: markdownWarnings,
            replacer,
          });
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

  await timed('verify', () => verifyOutputs(outputs, canaries, forms));
  const overwrite = options.collisionPolicy === 'replace';
  await timed('write', async () => {
    for (const output of outputs) {
      if (output.format === 'xlsx') await writeFileBytes(output.finalPath, output.bytes!, overwrite);
      else await writeTextFile(output.finalPath, output.text!, overwrite);
    }
  });
  const readBack = await timed('read back and verify', () => verifyOutputs(outputs, canaries, forms, async (output) =>
    output.format === 'xlsx'
      ? { ...output, bytes: await readFileBytes(output.finalPath) }
      : { ...output, text: await readTextFile(output.finalPath) },
  ));
  summary.verification = { outputsChecked: readBack.outputsChecked, canariesChecked: readBack.canariesChecked };

  const detailed = timed('detailed report', () => JSON.stringify(buildDetailedReport(run), null, 2));
  const sealed = await timed('seal detailed report', () => vaultSeal(project.passphrase, detailed));
  const detailedPath = await resolveCollision(joinPath(paths.runsDir, `${runId}-detailed-report.enc.json`), 'version');
  await timed('write detailed report', () => writeTextFile(detailedPath, sealed, false));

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
