// A bar of the payments chart as a plain path: the same element, attributes and outline
// as the chart library's own rectangle, without the state and after-mount path-length
// reading it keeps for an update animation the chart never runs. A fifty-year monthly
// lease draws twelve hundred bars, and that per-bar work held tens of MB in the page.

export type Corners = number | [number, number, number, number];

export interface BarShapeProps {
  x?: number;
  y?: number;
  width?: number;
  height?: number;
  radius?: Corners;
  name?: string;
  fill?: string;
}

// The outline of a rectangle whose corners are rounded by `radius` (one radius, or the
// top-left, top-right, bottom-right and bottom-left ones), each no larger than half the
// shorter side; written as the library writes it, so the drawn path is the same text.
export function rectanglePath(x: number, y: number, width: number, height: number, radius: Corners): string {
  const maxRadius = Math.min(Math.abs(width) / 2, Math.abs(height) / 2);
  const ySign = height >= 0 ? 1 : -1;
  const xSign = width >= 0 ? 1 : -1;
  const clockWise = (height >= 0 && width >= 0) || (height < 0 && width < 0) ? 1 : 0;
  if (maxRadius > 0 && Array.isArray(radius)) {
    const r = radius.map((corner) => (corner > maxRadius ? maxRadius : corner));
    let path = `M${x},${y + ySign * r[0]!}`;
    if (r[0]! > 0) path += `A ${r[0]},${r[0]},0,0,${clockWise},${x + xSign * r[0]!},${y}`;
    path += `L ${x + width - xSign * r[1]!},${y}`;
    if (r[1]! > 0) path += `A ${r[1]},${r[1]},0,0,${clockWise},\n        ${x + width},${y + ySign * r[1]!}`;
    path += `L ${x + width},${y + height - ySign * r[2]!}`;
    if (r[2]! > 0) path += `A ${r[2]},${r[2]},0,0,${clockWise},\n        ${x + width - xSign * r[2]!},${y + height}`;
    path += `L ${x + xSign * r[3]!},${y + height}`;
    if (r[3]! > 0) path += `A ${r[3]},${r[3]},0,0,${clockWise},\n        ${x},${y + height - ySign * r[3]!}`;
    return `${path}Z`;
  }
  if (maxRadius > 0 && typeof radius === 'number' && radius > 0) {
    const r = Math.min(maxRadius, radius);
    return (
      `M ${x},${y + ySign * r}\n            A ${r},${r},0,0,${clockWise},${x + xSign * r},${y}\n            L ${x + width - xSign * r},${y}` +
      `\n            A ${r},${r},0,0,${clockWise},${x + width},${y + ySign * r}\n            L ${x + width},${y + height - ySign * r}` +
      `\n            A ${r},${r},0,0,${clockWise},${x + width - xSign * r},${y + height}\n            L ${x + xSign * r},${y + height}` +
      `\n            A ${r},${r},0,0,${clockWise},${x},${y + height - ySign * r} Z`
    );
  }
  return `M ${x},${y} h ${width} v ${height} h ${-width} Z`;
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && !Number.isNaN(value);

// Nothing for a bar of no width or height (a period without interest or capital).
function drawBar({ x, y, width, height, radius = 0, name, fill }: BarShapeProps) {
  if (!isNumber(x) || !isNumber(y) || !isNumber(width) || !isNumber(height) || width === 0 || height === 0) return null;
  return (
    <path
      x={x}
      y={y}
      width={width}
      height={height}
      radius={String(radius)}
      name={name}
      fill={fill}
      className="recharts-rectangle"
      d={rectanglePath(x, y, width, height, radius)}
    />
  );
}

// As the chart's `shape`, which the chart library types as taking anything and always
// drawing an element.
export const barShape = (props: unknown) => drawBar(props as BarShapeProps) as JSX.Element;
