// The shared strings part as ExcelJS 4.4 writes it, rendered straight into bytes: a
// working paper's hundred thousand distinct texts would otherwise pass through the
// library's XML stream as half a million small strings. A text of another kind (rich
// text) is rendered by the library's own element writer.
import { ByteSink } from './byteSink.ts';
import { xmlEncode } from './xmlEncode.ts';

/** The shared strings the library's writer has gathered while preparing the sheets. */
export interface SharedStrings {
  count: number;
  values: unknown[];
  /** The library's writer of one `<si>` element. */
  sharedStringXform: { toXml(value: unknown): string };
}

const HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"';
/** Texts the library marks to keep their spaces: a leading or trailing space, or a line break. */
const KEEPS_SPACE = /^\s|\n|\s$/;

export function sharedStringsPart(strings: SharedStrings): Uint8Array {
  const { values } = strings;
  let chars = 0;
  for (const value of values) chars += typeof value === 'string' ? value.length : 0;
  const sink = new ByteSink(chars + values.length * 16 + HEAD.length + 64);
  sink.write(`${HEAD} count="${strings.count}" uniqueCount="${values.length}"${values.length === 0 ? '/>' : '>'}`);
  if (values.length === 0) return sink.written();
  for (const value of values) {
    if (typeof value !== 'string') sink.write(strings.sharedStringXform.toXml(value));
    else if (KEEPS_SPACE.test(value)) sink.write(`<si><t xml:space="preserve">${xmlEncode(value)}</t></si>`);
    else sink.write(`<si><t>${xmlEncode(value)}</t></si>`);
  }
  sink.write('</sst>');
  return sink.written();
}
