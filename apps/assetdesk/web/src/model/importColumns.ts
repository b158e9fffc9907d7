// Column headers that the import templates write and the import reads back. Each text
// lives here once: a workbook written with one spelling must be read with the same.

/** The Smart Import decision column of the complete template and the clean workbook. */
export const DECISION_COLUMN_HEADER = 'Zizuv Ivezuda Decision';
