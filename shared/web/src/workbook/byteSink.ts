// Text encoded as UTF-8 into one growing buffer, so that a large part is never held as
// many small strings or joined blocks before it becomes bytes.

/** Bytes encoded into a buffer that doubles when it runs short. */
export class ByteSink {
  private readonly encoder = new TextEncoder();
  private bytes: Uint8Array;
  private length = 0;

  constructor(capacity: number) {
    this.bytes = new Uint8Array(Math.max(capacity, 1024));
  }

  write(text: string): void {
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    const needed = this.length + text.length * 3;
    if (needed > this.bytes.length) {
      const grown = new Uint8Array(Math.max(needed, this.bytes.length * 2));
      grown.set(this.bytes.subarray(0, this.length));
      this.bytes = grown;
    }
    // Copied a character at a time while it is ASCII, as nearly all of a sheet is: the
    // encoder would first flatten the text, which costs more than the copy when the text
    // was just joined from many small pieces.
    const bytes = this.bytes;
    let at = this.length;
    for (let i = 0; i < text.length; i += 1) {
      const code = text.charCodeAt(i);
      if (code >= 0x80) {
        at += this.encoder.encodeInto(text.slice(i), bytes.subarray(at)).written;
        break;
      }
      bytes[at] = code;
      at += 1;
    }
    this.length = at;
  }

  /** The bytes written, without a copy. */
  written(): Uint8Array {
    return this.bytes.subarray(0, this.length);
  }
}
