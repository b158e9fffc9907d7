// Bytes to and from standard Base64 (the alphabet with "+" and "/", "=" padding), the
// form in which bytes cross to the native side. Bytes become a string of one
// character per byte in slices (so no single conversion gets more arguments than
// the script engine allows), and the whole string is encoded once.

const SLICE = 32_768;

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = '';
  for (let start = 0; start < bytes.length; start += SLICE) {
    binary += String.fromCharCode(...bytes.subarray(start, start + SLICE));
  }
  return btoa(binary);
}

/** A fresh byte array of the Base64 text. */
export function base64ToBytes(text: string): Uint8Array {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
