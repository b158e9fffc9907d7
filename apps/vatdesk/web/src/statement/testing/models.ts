// Declared statements read through the real pdf.js and modelled, for the tests of the
// checks, the review, the year-end control and the working paper.
import { buildVatsaModel } from '../model.ts';
import { readVatsaStatement } from '../reader.ts';
import type { VatsaModel } from '../types.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { statementPdf, type DeclaredRow, type DeclaredStatement } from './statementPdf.ts';

export async function modelOf(
  statement: DeclaredStatement,
  fileName = 'statement.pdf',
  options: { pageSize?: [number, number] } = {},
): Promise<VatsaModel> {
  const result = await readVatsaStatement(await statementPdf(statement, options), fileName, loadNodePdfjs);
  if (result.outcome !== 'extracted') throw new Error(`the declared statement was refused: ${result.code}`);
  return buildVatsaModel(result.document);
}

/** The statement with page 1's rows changed. */
export function withFirstPageRows(statement: DeclaredStatement, change: (rows: DeclaredRow[]) => DeclaredRow[]): DeclaredStatement {
  return { ...statement, pages: [change([...statement.pages[0]!]), ...statement.pages.slice(1)] };
}
