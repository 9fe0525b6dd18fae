// Global hooks of the mobile builds that have nothing to do in a desktop or browser window.
// They keep their places in the global hooks so that the order of the others stays fixed.

/** Mobile: refetches the queries when the app returns to the foreground. */
export function useForegroundRefetch(): void {}

/** Mobile: locks phones to portrait. */
export function useOrientationLock(): void {}

/** Mobile: hands the theme's colours to the native share extension, which no window here has. */
export function useShareExtensionTheme(): void {}

/** Mobile: registers the device for push notifications. */
export function usePushRegistration(): void {}
