// What this window can say about its device, from the web engine's user-agent text.
import type { SessionDevice } from '../resources/account/device-sessions';

/** The version of this build of the application. */
export const APP_VERSION = '1.0.3';

type DeviceType = 'mobile' | 'tablet' | 'desktop' | 'unknown';

// Checked in order: the first pattern that matches decides.
const DEVICE_TYPES: readonly [RegExp, DeviceType][] = [
  [/iPad|Tablet|Android(?!.*Mobile)/i, 'tablet'],
  [/Mobi|iPhone|iPod|Android/i, 'mobile'],
  [/Windows NT|Macintosh|Mac OS X|CrOS|X11|Linux/i, 'desktop'],
];

// Each pattern's first group is the version, with "_" standing for "." on Apple systems.
const SYSTEMS: readonly [RegExp, string][] = [
  [/Windows NT ([\d.]+)/, 'Windows'],
  [/(?:iPhone|CPU) OS ([\d_]+)/, 'iOS'],
  [/Mac OS X ([\d_.]+)/, 'macOS'],
  [/Android ([\d.]+)/, 'Android'],
  [/CrOS \S+ ([\d.]+)/, 'ChromeOS'],
  [/Linux()/, 'Linux'],
];

/**
 * The session's device description. The web view names no device, so `deviceName` is left
 * out; the system and its version are given only when the user agent names them.
 */
export function describeSessionDevice(userAgent: string): SessionDevice {
  const device: SessionDevice = {
    deviceType: DEVICE_TYPES.find(([pattern]) => pattern.test(userAgent))?.[1] ?? 'unknown',
    appVersion: APP_VERSION,
  };
  for (const [pattern, osName] of SYSTEMS) {
    const match = pattern.exec(userAgent);
    if (!match) continue;
    device.osName = osName;
    const version = match[1]?.replace(/_/g, '.');
    if (version) device.osVersion = version;
    break;
  }
  return device;
}
