// Folders that a cloud service synchronises: the project there may be uploaded.
const CLOUD_FOLDER = /(?:^|[\\/])(OneDrive|Dropbox|Google Drive|iCloud Drive)(?:[\\/]|$)/i;

/** The provider's name as written in the path, or null. */
export function cloudProvider(path: string): string | null {
  return CLOUD_FOLDER.exec(path)?.[1] ?? null;
}
