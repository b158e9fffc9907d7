// What the register store asks of the shell: the session marker of the open register
// and the diagnostics of a close or a reload. The shell supplies the real one; until
// then, and in tests that need none, nothing is recorded.

export interface ShellSession {
  /** Records the path of the register open in this page. */
  rememberOpenRegisterPath(path: string): void;
  /** Records that the store closed the register at the path, and clears the marker. */
  logRegisterClose(path: string | null): void;
  /** Called once when the store starts: reports a register that a reload lost. */
  detectReloadWithOpenRegister(): void;
}

export const NO_SHELL_SESSION: ShellSession = {
  rememberOpenRegisterPath() {},
  logRegisterClose() {},
  detectReloadWithOpenRegister() {},
};
