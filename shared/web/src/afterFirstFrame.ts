// Runs work once the frame that draws the current screen has passed. The web view holds
// back a page's first paint while a script it asked for is still coming in, so scripts
// the first screen does not need are asked for only after it is drawn. A hidden page
// draws no frames: the work then runs after a tenth of a second all the same.
const CEILING_MS = 100;

/** Runs `work` once, after the next frame or the ceiling, whichever comes first; the
 *  returned function cancels it if it has not run yet. */
export function afterFirstFrame(work: () => void): () => void {
  let done = false;
  const runOnce = () => {
    if (done) return;
    done = true;
    work();
  };
  let afterFrame: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    afterFrame = setTimeout(runOnce, 0);
  });
  const ceiling = setTimeout(runOnce, CEILING_MS);
  return () => {
    done = true;
    cancelAnimationFrame(frame);
    clearTimeout(afterFrame);
    clearTimeout(ceiling);
  };
}
