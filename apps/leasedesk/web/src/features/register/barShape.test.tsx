// @vitest-environment jsdom
import { cleanup, render } from '@testing-library/react';
import { Rectangle } from 'recharts';
import { afterEach, describe, expect, it } from 'vitest';
import { barShape, type BarShapeProps } from './barShape';

afterEach(cleanup);

const drawn = (element: JSX.Element) => render(<svg>{element}</svg>).container.querySelector('svg')!.innerHTML;

describe('barShape', () => {
  // The chart library's own rectangle draws the bar the chart used to draw: the plain
  // path must be the same element, attribute for attribute.
  it.each<[string, BarShapeProps]>([
    ['square corners', { x: 74, y: 313.51666666666665, width: 80, height: 2.4833333333333485, radius: 0, name: 'Interest', fill: '#25c2b0' }],
    ['rounded top corners', { x: 74, y: 200.25, width: 80, height: 113.5, radius: [3, 3, 0, 0], name: 'Capital', fill: '#2563eb' }],
    ['corners larger than half a thin bar', { x: 10.5, y: 40, width: 0.8, height: 120, radius: [3, 3, 0, 0], name: 'Capital', fill: '#2563eb' }],
    ['a bar drawn downwards (a negative amount)', { x: 10, y: 300, width: 2, height: -40, radius: [3, 3, 0, 0], name: 'Capital', fill: '#2563eb' }],
    ['one radius for every corner', { x: 5, y: 5, width: 30, height: 60, radius: 4, name: 'Capital', fill: '#2563eb' }],
    ['no height', { x: 5, y: 5, width: 30, height: 0, radius: [3, 3, 0, 0], name: 'Capital', fill: '#2563eb' }],
    ['no width', { x: 5, y: 5, width: 0, height: 30, radius: 0, name: 'Interest', fill: '#25c2b0' }],
  ])('draws %s as the library rectangle does', (_case, props) => {
    const expected = drawn(<Rectangle {...props} />);
    const actual = drawn(barShape(props));
    expect(actual).toBe(expected);
    expect(actual === '').toBe(props.width === 0 || props.height === 0);
  });
});
