// One program's walk, for the screen-memory benchmark: the files it starts with, and the
// steps that take its page, in the real window, from its first screen to its heaviest
// ordinary screens.

export interface Scenario {
  program: string;
  // The window's title, as the program sets it.
  title: string;
  // Writes the program's stored files under `dataDir` (the window's XDG_DATA_HOME) and
  // anything its dialogs will be answered with under `dir` (the window's home), before
  // the window starts.
  seed(dataDir: string, dir: string): void | Promise<void>;
  // Paths the program's file dialogs are answered with, in order (optional).
  dialogs?(dir: string): string[];
  // Page script source: a function expression `(t) => [step, ...]`, each step an async
  // function walking the page from where the step before left it to one screen, and
  // returning `{ name, ...figures }` once that screen is drawn. `t` holds the helpers of
  // pageHelpers.ts. The steps run inside the window's page, so they may use only what
  // a page has (no imports).
  steps: string;
}
