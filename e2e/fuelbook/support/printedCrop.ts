// Printed text drawn as a crop for the handwriting recognizer, in a page (a canvas).
/** Printed text as a grey crop, the way the ink isolation hands crops to the recognizer. */
export function printedCrop(text: string, fontPx = 34) {
  const canvas = document.createElement('canvas');
  const context = canvas.getContext('2d', { willReadFrequently: true })!;
  context.font = `${fontPx}px sans-serif`;
  canvas.width = Math.ceil(context.measureText(text).width) + 16;
  canvas.height = Math.ceil(fontPx * 1.45);
  context.fillStyle = '#ffffff';
  context.fillRect(0, 0, canvas.width, canvas.height);
  context.fillStyle = '#000000';
  context.font = `${fontPx}px sans-serif`;
  context.textBaseline = 'middle';
  context.fillText(text, 8, canvas.height / 2);
  const data = context.getImageData(0, 0, canvas.width, canvas.height);
  return { data: data.data, width: data.width, height: data.height };
}
