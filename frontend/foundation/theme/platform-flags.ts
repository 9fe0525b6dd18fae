/** Whether the web view runs on Windows (by its user-agent text). */
export function isWindowsUserAgent(): boolean {
  return typeof navigator !== 'undefined' && /Windows/i.test(navigator.userAgent ?? '');
}

export const IS_WINDOWS_DESKTOP = isWindowsUserAgent();

/** Blur amount of the engraved filters; every platform here draws them as given. */
export function engravedBlur(amount: number): number {
  return amount;
}
