// Texts of the workbook page: the save status and the financial-year-end label.

const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

/** Hours and minutes, two digits each, in the user's locale; an unparsable time as given. */
export function formatSavedTime(text: string, locale?: string): string {
  const time = new Date(text);
  if (Number.isNaN(time.getTime())) return text;
  return time.toLocaleTimeString(locale, { hour: '2-digit', minute: '2-digit' });
}

export function saveStatusText(isSaving: boolean, unsavedChanges: boolean, lastSavedAt: string | undefined, locale?: string): string {
  if (isSaving) return 'Saving…';
  if (unsavedChanges) return 'Unsaved changes';
  if (lastSavedAt) return `Saved ${formatSavedTime(lastSavedAt, locale)}`;
  return '';
}

/** "FYE 31 Mar 2026" for "2026-03-31"; empty for anything else. */
export function formatFyeLabel(text: unknown): string {
  if (typeof text !== 'string') return '';
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return '';
  const month = Number(match[2]);
  if (month < 1 || month > 12) return '';
  return `FYE ${match[3]} ${MONTHS[month - 1]} ${match[1]}`;
}
