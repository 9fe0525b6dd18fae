// The native share extension of the mobile builds gets the session, a table of interface
// strings and the colours through these calls. The desktop page has no such module, so each
// call does nothing here; the callers stay the same on every platform.

interface SharedAuthSession {
  accessToken: string;
  refreshToken: string | null;
  issuer: string;
  clientId: string;
}

export function setSharedAuthSession(_session: SharedAuthSession | null): void {}

/** `_stringsJson`: the string table as JSON text. */
export function setSharedExtensionStrings(_stringsJson: string): void {}

/** `_colorsJson`: the colour set as JSON text. */
export function setSharedExtensionTheme(_colorsJson: string): void {}

/**
 * Hands the share extension its strings for the interface language and the given learning
 * languages. Without the extension module there is no one to build the table for.
 */
export function publishExtensionStrings(_languages: readonly string[]): void {}
