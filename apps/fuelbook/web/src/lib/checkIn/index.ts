export { acceptClosingDip, type AcceptClosingDipInput } from './acceptClosingDip.ts';
export type { CheckInOutcome } from './checkInOutcome.ts';
export { CHECK_IN_MESSAGES, type CheckInErrorCode } from './checkInMessages.ts';
export { reopenTankWeek, type ReopenTankWeekInput } from './reopenTankWeek.ts';
export { reviewerStamp } from './reviewerStamp.ts';
export { tankWeekCheckIn, type CheckInStatus, type TankWeekCheckIn } from './tankWeekCheckIn.ts';
export { TANK_VARIANCE } from './varianceExceptions.ts';
export { currentAdjustments, isDateInLockedPeriod } from './weekFacts.ts';
