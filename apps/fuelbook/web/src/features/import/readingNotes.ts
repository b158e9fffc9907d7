// The reading notes of a prepared import as the panel lists them: each note once (every
// page of a sheet may give the same one), headed by how many there are.
export interface ReadingNotes {
  heading: string;
  notes: string[];
}

export function readingNotes(warnings: readonly string[]): ReadingNotes {
  const notes = [...new Set(warnings)];
  return { heading: `${notes.length} reading note${notes.length === 1 ? '' : 's'}`, notes };
}
