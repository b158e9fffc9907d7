// Page-script text for a window probe of a Guide Centre: `reportGuideStage(report, wait,
// manifestUrl)` records the manifest's screenshot count, where the page was served from,
// and the stage's image: its size, its source and the spread of its greys (a screenshot
// that failed to decode draws one flat colour). `wait` is the probe's own wait helper.
export const guideStageProbe = `
const reportGuideStage = async (report, wait, manifestUrl) => {
  const manifest = await (await fetch(manifestUrl)).json();
  report.location = location.protocol;
  report.screenshots = manifest.screenshots.length;
  const img = await wait(() => {
    const i = document.querySelector('[data-testid="guide-stage"] img');
    return i && i.complete && i.naturalWidth > 0 ? i : null;
  }, 'the slide image');
  report.image = [img.naturalWidth, img.naturalHeight, img.getAttribute('src')];
  const canvas = document.createElement('canvas');
  canvas.width = 640;
  canvas.height = 360;
  const g = canvas.getContext('2d');
  g.drawImage(img, 0, 0, 640, 360);
  const px = g.getImageData(0, 0, 640, 360).data;
  let sum = 0, sq = 0, n = 0;
  for (let i = 0; i < px.length; i += 4) {
    const grey = (px[i] + px[i + 1] + px[i + 2]) / 3;
    sum += grey; sq += grey * grey; n++;
  }
  report.spread = Math.sqrt(sq / n - (sum / n) ** 2);
};
`;
