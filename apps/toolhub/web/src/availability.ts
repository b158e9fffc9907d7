// Availability is asked once per page load (`loadToolAvailability`): the
// first call starts `tool_availability`; every later call hands out the same pending
// or settled promise, so a failed check is not retried until the page is reloaded.
import { toolAvailability, type ToolAvailability } from './commands.ts';

export function createAvailabilityLoader(
  check: () => Promise<ToolAvailability[]> = toolAvailability,
): () => Promise<ToolAvailability[]> {
  let result: Promise<ToolAvailability[]> | null = null;
  return () => {
    if (!result) result = Promise.resolve().then(check);
    return result;
  };
}

/** The page's one loader. */
export const loadToolAvailability = createAvailabilityLoader();
