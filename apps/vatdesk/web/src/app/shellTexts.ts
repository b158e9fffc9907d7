// The shell's status texts, shown word for word in the header.
export const SAVED = 'Saved locally.';
export const PENDING = 'Changes pending autosave…';
export const SAVING = 'Saving…';
export const AUTOSAVE_UNAVAILABLE = 'Autosave is unavailable here — use Save to store your work.';
export const LOAD_FAILED = 'Vatdesk could not open the saved data. The active file was not replaced. ';
export const EXPORTING = 'Exporting…';
export const EXPORT_CANCELLED = 'Export cancelled.';

/**
 * Why nothing is saved in a run whose start-up load failed: the store in memory does not
 * hold what the file holds, so any save would rotate the unopened file into the backup
 * and then overwrite it.
 */
export const SAVE_OFF_AFTER_FAILED_LOAD =
  'Vatdesk could not open the saved data when it started, so nothing is saved in this run and the saved file and its backup are left as they are. Close Vatdesk and restore the file before working on.';

export const AUTOSAVE_MS = 800;
