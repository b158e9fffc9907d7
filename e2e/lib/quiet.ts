// Whether a page has gone quiet: it runs no animation and asks for no animation frame.
// A page left untouched should reach that state soon after it was drawn, so that its
// window costs nothing while nobody looks at it.
import type { Page } from 'playwright-core';

interface Counted {
  __tolvarFramesAsked: number;
}

/** Counts the page's requestAnimationFrame calls from its first script on; call before `goto`. */
export async function countAnimationFrames(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const counted = window as unknown as Counted;
    counted.__tolvarFramesAsked = 0;
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback: FrameRequestCallback) => {
      counted.__tolvarFramesAsked++;
      return ask(callback);
    };
  });
}

async function activity(page: Page): Promise<{ frames: number; running: string[] }> {
  return page.evaluate(() => ({
    frames: (window as unknown as Counted).__tolvarFramesAsked,
    running: document
      .getAnimations()
      .filter((a) => a.playState === 'running')
      .map((a) => {
        const target = (a.effect as KeyframeEffect | null)?.target;
        const name = (a as CSSAnimation).animationName ?? a.constructor.name;
        return `${name} on ${target instanceof Element ? target.className || target.tagName : 'nothing'}`;
      }),
  }));
}

/**
 * Waits until a second passes in which the page asks for no animation frame and runs no
 * animation; fails after `ceilingMs` with what was still running.
 */
export async function waitForQuiet(page: Page, ceilingMs = 60_000): Promise<void> {
  const until = Date.now() + ceilingMs;
  let last = await activity(page);
  for (;;) {
    await page.waitForTimeout(1000);
    const now = await activity(page);
    if (now.frames === last.frames && now.running.length === 0) return;
    if (Date.now() > until) {
      throw new Error(`the page did not go quiet within ${ceilingMs} ms: ${now.frames - last.frames} animation frames in the last second; running: ${now.running.join(', ') || 'none'}`);
    }
    last = now;
  }
}
