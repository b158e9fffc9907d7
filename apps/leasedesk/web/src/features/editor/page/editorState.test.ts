import { describe, expect, it } from 'vitest';
import { leaseInput } from '../../../test-support/leaseFixtures';
import { editorTransition, initialEditorState, sameLeaseNumber, type EditorEvent, type EditorState, type ResultState } from './editorState';

const draft = leaseInput();
const edited = leaseInput({ contract: { provider: 'Other' } });
const state = (resultState: ResultState, screen: EditorState['screen'] = 'inputs', openResultsAfterCompile = false): EditorState => ({
  draft,
  screen,
  resultState,
  openResultsAfterCompile,
});

describe('editor transitions', () => {
  const cases: Array<[string, EditorState, EditorEvent, Partial<EditorState>, string]> = [
    ['an edit of a current result makes it stale and shows the inputs', state('current', 'results'), { type: 'draftChanged', draft: edited }, { screen: 'inputs', resultState: 'stale', draft: edited }, 'none'],
    ['an edit keeps a missing result missing', state('missing'), { type: 'draftChanged', draft: edited }, { resultState: 'missing' }, 'none'],
    ['an edit drops a pending open', state('stale', 'inputs', true), { type: 'draftChanged', draft: edited }, { openResultsAfterCompile: false }, 'none'],
    ['opening a current result shows it at once', state('current'), { type: 'openCalculations' }, { screen: 'results', openResultsAfterCompile: false }, 'none'],
    ['opening a stale result compiles first', state('stale'), { type: 'openCalculations' }, { screen: 'inputs', openResultsAfterCompile: true }, 'compileCurrentDraft'],
    ['opening a missing result compiles first', state('missing'), { type: 'openCalculations' }, { screen: 'inputs', openResultsAfterCompile: true }, 'compileCurrentDraft'],
    ['a compile asked to open the results opens them', state('stale', 'inputs', true), { type: 'compileSucceeded' }, { screen: 'results', resultState: 'current', openResultsAfterCompile: false }, 'none'],
    ['a plain compile stays on its screen', state('stale'), { type: 'compileSucceeded' }, { screen: 'inputs', resultState: 'current' }, 'none'],
    ['a failed compile asked to open stays on the inputs', state('stale', 'results', true), { type: 'compileFailed' }, { screen: 'inputs', resultState: 'stale', openResultsAfterCompile: false }, 'none'],
    ['a failed plain compile keeps the screen and result state', state('current', 'results'), { type: 'compileFailed' }, { screen: 'results', resultState: 'current' }, 'none'],
    ['back to inputs', state('current', 'results', true), { type: 'backToInputs' }, { screen: 'inputs', openResultsAfterCompile: false }, 'none'],
  ];
  it.each(cases)('%s', (_name, from, event, expected, effect) => {
    const next = editorTransition(from, event);
    expect(next.state).toMatchObject(expected);
    expect(next.effect).toBe(effect);
  });

  it('starts on the inputs with nothing pending', () => {
    expect(initialEditorState(draft, 'current')).toEqual({ draft, screen: 'inputs', resultState: 'current', openResultsAfterCompile: false });
  });
});

describe('lease number match of a new lease in the save reply', () => {
  it.each([
    ['  LSE-1 ', 'lse-1', true],
    ['LSE-1', 'LSE-2', false],
    ['ÉLSE', 'éLSE', false],
  ])('%j against %j is %s', (a, b, same) => {
    expect(sameLeaseNumber(a, b)).toBe(same);
  });
});
