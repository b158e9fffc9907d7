// A seeded corpus of South African client workbooks for the detection tests and the
// benchmark: every client-identifying value in it carries its ground truth (its kind,
// its form, where it sits and whether the rules are meant to find it), and decoys
// (amounts, dates, codes, accounting terms, near-miss numbers) carry a record that
// nothing may be found there. The same seed always gives the same corpus.
import type { EntityType } from '../src/vault/entityTypes.ts';
import type { LocationKind } from '../src/vault/mappingVault.ts';

export type Writer = 'exceljs' | 'sheetjs';

export type CellValue =
  | string
  | number
  | Date
  | { runs: string[] }
  | { formula: string; result?: string | number }
  | { text: string; link: string };

export interface Truth {
  kind: EntityType;
  value: string;
  form: string;
  /** False for forms the rules do not find (unlabelled accounts, lower-case names). */
  covered: boolean;
  where: LocationKind;
}

export interface CellSpec {
  value: CellValue;
  note?: string;
  truths?: Truth[];
  /** The form of a decoy: nothing may be detected in this cell. */
  decoy?: string;
}

export interface SheetSpec {
  name: string;
  hidden?: boolean;
  rows: Array<Array<CellSpec | null>>;
}

export interface WorkbookSpec {
  fileName: string;
  writer: Writer;
  sheets: SheetSpec[];
  properties: Partial<Record<'creator' | 'lastModifiedBy' | 'title' | 'company' | 'manager', string>>;
  /** Truths of the properties and of the file name. */
  truths: Array<Truth & { property?: string }>;
}

export interface Place {
  file: string;
  sheet?: string;
  cell?: string;
  kind: LocationKind;
}

export interface GroundTruth extends Truth {
  place: Place;
}

export interface DecoyRecord {
  form: string;
  text: string;
  place: Place;
}
