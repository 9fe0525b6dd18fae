// The operating system's share intent: text another program handed to this one. The desktop
// has no such intent (nothing shares into a desktop program this way), so its source reports
// none; a platform that has one gives its own source.

export interface ShareIntent {
  text: string;
  webUrl: string | null;
}

export interface ShareIntentSource {
  /** The waiting intent, or null when there is none. */
  read: () => Promise<ShareIntent | null>;
  /** Forgets the waiting intent, so that it is handled once. */
  clear: () => void;
}

export const desktopShareIntents: ShareIntentSource = {
  read: () => Promise.resolve(null),
  clear: () => {},
};

/** Ends a hosting share extension; the desktop never hosts the share sheet in one. */
export function closeShareExtension(): void {}
