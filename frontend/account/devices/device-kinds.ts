// Icons and colours of device types and sign-in statuses.
import type { DeviceSession, LoginRecord } from '../../foundation/resources/account/device-sessions';
import { withAlpha } from '../../foundation/theme/color-math';
import type { Theme } from '../../foundation/theme/theme-object';

export type DeviceType = DeviceSession['deviceType'];
export type SignInStatus = LoginRecord['status'];

const DEVICE_LOOKS: Record<DeviceType, { icon: string; accent: number }> = {
  mobile: { icon: 'mobile-screen', accent: 0 },
  tablet: { icon: 'tablet-screen-button', accent: 2 },
  desktop: { icon: 'laptop', accent: 4 },
  unknown: { icon: 'circle-question', accent: 6 },
};

export function deviceLook(type: DeviceType | undefined, theme: Theme): { icon: string; color: string } {
  const look = DEVICE_LOOKS[type ?? 'unknown'] ?? DEVICE_LOOKS.unknown;
  return { icon: look.icon, color: theme.accentAt(look.accent).fill };
}

export const SIGN_IN_STATUSES: readonly SignInStatus[] = ['success', 'failed', 'suspicious'];

export function statusLook(status: SignInStatus, theme: Theme): { icon: string; color: string } {
  switch (status) {
    case 'success':
      return { icon: 'circle-check', color: theme.colors.positive };
    case 'failed':
      return { icon: 'circle-xmark', color: theme.colors.danger };
    default:
      return { icon: 'triangle-exclamation', color: theme.colors.warning };
  }
}

/** A colour at the alpha of one hexadecimal byte, as in "22" (0x22). */
export const tint = (color: string, alphaByte: number) => withAlpha(color, alphaByte / 255);
