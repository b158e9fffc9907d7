// The lease editor's screen logic: which screen shows, whether the held result
// belongs to the draft, and what each event asks the page to do next.
import type { LeaseInput } from '../../../records.ts';

export type ResultState = 'current' | 'stale' | 'missing';

export interface EditorState {
  draft: LeaseInput;
  screen: 'inputs' | 'results';
  resultState: ResultState;
  openResultsAfterCompile: boolean;
}

export type EditorEvent =
  | { type: 'draftChanged'; draft: LeaseInput }
  | { type: 'openCalculations' }
  | { type: 'compileSucceeded' }
  | { type: 'compileFailed' }
  | { type: 'backToInputs' }
  | { type: 'reset'; state: EditorState };

export type EditorEffect = 'none' | 'compileCurrentDraft';

export function initialEditorState(draft: LeaseInput, resultState: ResultState): EditorState {
  return { draft, screen: 'inputs', resultState, openResultsAfterCompile: false };
}

export function editorTransition(state: EditorState, event: EditorEvent): { state: EditorState; effect: EditorEffect } {
  switch (event.type) {
    case 'draftChanged':
      return {
        state: {
          draft: event.draft,
          screen: 'inputs',
          resultState: state.resultState === 'missing' ? 'missing' : 'stale',
          openResultsAfterCompile: false,
        },
        effect: 'none',
      };
    case 'openCalculations':
      if (state.resultState === 'current') {
        return { state: { ...state, screen: 'results', openResultsAfterCompile: false }, effect: 'none' };
      }
      return { state: { ...state, screen: 'inputs', openResultsAfterCompile: true }, effect: 'compileCurrentDraft' };
    case 'compileSucceeded':
      return {
        state: { ...state, screen: state.openResultsAfterCompile ? 'results' : state.screen, resultState: 'current', openResultsAfterCompile: false },
        effect: 'none',
      };
    case 'compileFailed':
      return {
        state: { ...state, screen: state.openResultsAfterCompile ? 'inputs' : state.screen, openResultsAfterCompile: false },
        effect: 'none',
      };
    case 'backToInputs':
      return { state: { ...state, screen: 'inputs', openResultsAfterCompile: false }, effect: 'none' };
    case 'reset':
      return { state: event.state, effect: 'none' };
  }
}

export function editorReducer(state: EditorState, event: EditorEvent): EditorState {
  return editorTransition(state, event).state;
}

// The first saved lease of the company whose number matches, trimmed and with A-Z
// lowered, as a new lease is found in the register's reply.
export function sameLeaseNumber(a: string | null | undefined, b: string | null | undefined): boolean {
  const norm = (text: string | null | undefined) => (text ?? '').trim().replace(/[A-Z]/g, (c) => c.toLowerCase());
  return norm(a) === norm(b);
}
