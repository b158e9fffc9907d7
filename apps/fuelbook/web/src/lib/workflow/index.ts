export * from './blocker.ts';
export * from './helpTopics.ts';
export * from './signoffBlocker.ts';
export * from './captureBlockers.ts';
export * from './vat201Blocker.ts';
export * from './finalExportBlocker.ts';
