export * from './sheetStatus.ts';
export * from './generateSheet.ts';
