// A clock for tests: time moves only when told, and timers fire in order as it does.
import type { StoreClock } from './registerStore.ts';

interface Timer {
  id: number;
  at: number;
  every?: number;
  run: () => void;
}

export class FakeClock implements StoreClock {
  private time: number;
  private timers: Timer[] = [];
  private nextId = 1;

  constructor(start: Date) {
    this.time = start.getTime();
  }

  now = (): Date => new Date(this.time);

  setTimeout = (run: () => void, ms: number): number => this.add({ at: this.time + ms, run });
  setInterval = (run: () => void, ms: number): number => this.add({ at: this.time + ms, every: ms, run });
  clearTimeout = (id: unknown): void => this.remove(id);
  clearInterval = (id: unknown): void => this.remove(id);

  /** How many timers are waiting. */
  get pending(): number {
    return this.timers.length;
  }

  /** Moves time forward by `ms`, firing each timer that falls due, in order. */
  advance(ms: number): void {
    const target = this.time + ms;
    for (;;) {
      const due = this.timers.filter((t) => t.at <= target).sort((a, b) => a.at - b.at || a.id - b.id)[0];
      if (!due) break;
      this.time = due.at;
      if (due.every) due.at += due.every;
      else this.remove(due.id);
      due.run();
    }
    this.time = target;
  }

  private add(timer: Omit<Timer, 'id'>): number {
    const id = this.nextId++;
    this.timers.push({ id, ...timer });
    return id;
  }

  private remove(id: unknown): void {
    this.timers = this.timers.filter((t) => t.id !== id);
  }
}
