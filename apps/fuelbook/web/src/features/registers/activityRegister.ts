// The activity register's rules: the common farm activities, the code that freezes once
// posted issues refer to it, the classification guard, edits and activation.
import type { Activity, ActivityEligibility, DieselDocument } from '../../lib/model/document.ts';
import { activityClassification } from '../../lib/model/setup.ts';
import { newId } from '../../lib/model/units.ts';
import { effectiveIssueMovements } from './registerAnalytics.ts';
import { hasUnpostedCaptureUse, lockedClassificationMessage, lockedPeriodsTouching } from './registerGuards.ts';

export const COMMON_FARM_ACTIVITIES: { code: string; name: string; defaultEligibility: ActivityEligibility }[] = [
  { code: 'FIELD', name: 'Field work', defaultEligibility: 'qualifying' },
  { code: 'ORCH', name: 'Orchard work', defaultEligibility: 'qualifying' },
  { code: 'PUMP', name: 'Pump irrigation', defaultEligibility: 'qualifying' },
  { code: 'ROAD', name: 'Public road / bakkie travel', defaultEligibility: 'non_qualifying' },
];

const lower = (text: unknown) => (typeof text === 'string' ? text.trim().toLowerCase() : '');

export function addCommonFarmActivities(activities: readonly Activity[], createId: (prefix: string) => string = newId): Activity[] {
  const added = [...activities];
  for (const common of COMMON_FARM_ACTIVITIES) {
    if (added.some((a) => lower(a.code) === lower(common.code))) continue;
    added.push({ id: createId('act'), ...common, active: true });
  }
  return added;
}

/** The activity's effective issues: by its id, else by its code (trimmed, any case). */
export function activityIssues(doc: DieselDocument, activity: Activity) {
  return effectiveIssueMovements(doc.movements).filter((m) =>
    m.activityId ? m.activityId === activity.id : lower(m.activityCode) !== '' && lower(m.activityCode) === lower(activity.code));
}

export function activityHasPostedUsage(doc: DieselDocument, activityId: string): boolean {
  const activity = doc.activities.find((a) => a.id === activityId);
  return activity ? activityIssues(doc, activity).length > 0 : false;
}

export type CodeCheck = { ok: true; code: string } | { ok: false; message: string };

export function validateActivityCodeChange(doc: DieselDocument, activityId: string, newCode: string): CodeCheck {
  const activity = doc.activities.find((a) => a.id === activityId);
  if (!activity) return { ok: false, message: 'Activity was not found.' };
  const code = newCode.trim().toUpperCase();
  if (!code) return { ok: false, message: 'Activity code is required.' };
  if (doc.activities.some((a) => a.id !== activityId && lower(a.code) === code.toLowerCase())) {
    return { ok: false, message: `Activity code ${code} is already in use.` };
  }
  if (code !== activity.code && activityHasPostedUsage(doc, activityId)) {
    return { ok: false, message: 'Activity code cannot change after posted usage exists.' };
  }
  return { ok: true, code };
}

export function checkActivityClassificationChange(doc: DieselDocument, activityId: string, classification: ActivityEligibility): string | null {
  const activity = doc.activities.find((a) => a.id === activityId);
  if (!activity) return 'Activity was not found.';
  if (activityClassification(activity) === classification) return null;
  return lockedClassificationMessage(lockedPeriodsTouching(doc, activityIssues(doc, activity)));
}

export interface ActivityValues {
  code: string;
  name: string;
  defaultEligibility: ActivityEligibility;
}

export type ActivityChange = { ok: true; doc: DieselDocument; activity: Activity } | { ok: false; errors: string[] };

export function addActivity(doc: DieselDocument, values: ActivityValues, id: string): ActivityChange {
  const errors: string[] = [];
  const code = values.code.trim().toUpperCase();
  if (!code) errors.push('Activity code is required.');
  if (!values.name.trim()) errors.push('Activity name is required.');
  if (code && doc.activities.some((a) => lower(a.code) === code.toLowerCase())) errors.push(`Activity code ${code} is already in use.`);
  if (errors.length > 0) return { ok: false, errors };
  const activity: Activity = { id, code, name: values.name.trim(), defaultEligibility: values.defaultEligibility, active: true };
  return { ok: true, doc: { ...doc, activities: [...doc.activities, activity] }, activity };
}

export function editActivity(doc: DieselDocument, activityId: string, values: ActivityValues): ActivityChange {
  const errors: string[] = [];
  const add = (message: string | null) => {
    if (message && !errors.includes(message)) errors.push(message);
  };
  const code = values.code.trim().toUpperCase();
  if (!code) add('Activity code is required.');
  if (!values.name.trim()) add('Activity name is required.');
  const codeCheck = validateActivityCodeChange(doc, activityId, values.code);
  if (!codeCheck.ok) add(codeCheck.message);
  add(checkActivityClassificationChange(doc, activityId, values.defaultEligibility));
  if (errors.length > 0) return { ok: false, errors };
  const current = doc.activities.find((a) => a.id === activityId)!;
  const { eligibleUnderRules: _legacy, ...kept } = current as Activity & { eligibleUnderRules?: unknown };
  const activity: Activity = { ...kept, code, name: values.name.trim(), defaultEligibility: values.defaultEligibility };
  return { ok: true, doc: { ...doc, activities: doc.activities.map((a) => (a.id === activityId ? activity : a)) }, activity };
}

export function activityStatusRefusal(doc: DieselDocument, activity: Activity, active: boolean): string | null {
  if (!active && hasUnpostedCaptureUse(doc, activity.code, 'activityCode')) {
    return `${activity.code} is used in an unposted capture row. Correct or post that row before deactivating the activity.`;
  }
  const locked = lockedPeriodsTouching(doc, activityIssues(doc, activity));
  if (locked.length > 0) {
    return `Status cannot change because ${locked.map((p) => p.label).join(', ')} contains this activity and is locked. Unlock it through Exceptions / close first.`;
  }
  return null;
}

export function setActivityActive(doc: DieselDocument, activityId: string, active: boolean): DieselDocument {
  return { ...doc, activities: doc.activities.map((a) => (a.id === activityId ? { ...a, active } : a)) };
}
