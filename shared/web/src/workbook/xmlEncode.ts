// Text and attribute values escaped as ExcelJS 4.4's XML writer escapes them.

// The characters the library escapes or drops in text and attribute values.
// eslint-disable-next-line no-control-regex
const NEEDS_ESCAPE = /[<>&'"\x7F\x00-\x08\x0B-\x0C\x0E-\x1F]/;

/** The library's XML encoding: five entities, DEL and the control characters but tab, LF and CR dropped. */
export function xmlEncode(text: string): string {
  const first = NEEDS_ESCAPE.exec(text);
  if (!first) return text;
  let result = '';
  let lastIndex = 0;
  let i = first.index;
  for (; i < text.length; i++) {
    const code = text.charCodeAt(i);
    let escape: string;
    switch (code) {
      case 34:
        escape = '&quot;';
        break;
      case 38:
        escape = '&amp;';
        break;
      case 39:
        escape = '&apos;';
        break;
      case 60:
        escape = '&lt;';
        break;
      case 62:
        escape = '&gt;';
        break;
      case 127:
        escape = '';
        break;
      default:
        if (code <= 31 && (code <= 8 || (code >= 11 && code !== 13))) {
          escape = '';
          break;
        }
        continue;
    }
    if (lastIndex !== i) result += text.substring(lastIndex, i);
    lastIndex = i + 1;
    result += escape;
  }
  if (lastIndex !== i) return result + text.substring(lastIndex, i);
  return result;
}
