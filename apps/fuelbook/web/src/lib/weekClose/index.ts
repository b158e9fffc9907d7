export { DIRTY_REASONS, classifyWeekForClose, type DirtyReason, type WeekCloseClassification } from './classifyWeek.ts';
export { closeCleanWeeks, closeSummaryText, type CloseCleanWeeksResult, type DirtyReasonCount } from './closeCleanWeeks.ts';
export { lockPeriod, periodControl, unlockPeriod, type PeriodControl } from './periodControl.ts';
export { buildResolution, resolutionChoices, resolveException, shownExceptionStatus, type ResolutionChoice } from './resolveException.ts';
