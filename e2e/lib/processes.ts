// What a test reads about running processes from /proc: a process's state and the
// processes it started.
import { existsSync, readdirSync, readFileSync } from 'node:fs';

/** The process state letter from /proc (R, S, Z, …), or null when there is no such process. */
export function processState(pid: number): string | null {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[0] ?? null;
  } catch {
    return null;
  }
}

export function isRunning(pid: number): boolean {
  const state = processState(pid);
  return state !== null && state !== 'Z' && state !== 'X';
}

/** The children of a process (all its threads), with their states. */
export function childrenOf(pid: number): Array<{ pid: number; state: string | null; name: string }> {
  const children: number[] = [];
  const tasks = existsSync(`/proc/${pid}/task`) ? readdirSync(`/proc/${pid}/task`) : [];
  for (const task of tasks) {
    try {
      const text = readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim();
      if (text) children.push(...text.split(/\s+/).map(Number));
    } catch {
      // the thread ended meanwhile
    }
  }
  return children.map((child) => {
    let name = '';
    try {
      name = readFileSync(`/proc/${child}/comm`, 'utf8').trim();
    } catch {
      name = '';
    }
    return { pid: child, state: processState(child), name };
  });
}
