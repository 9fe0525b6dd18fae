// The device's locale and time zone are written into the learner's preferences, so the
// service can address the learner in their language and at their local times.
import { useEffect } from 'react';
import { resolveDeviceLocale } from '../i18n/locale-resolution';
import { useUpdatePreferenceMutation, type Preferences } from '../resources/account/preferences';
import { useIsSignedIn, useSignedInPreferences } from './signed-in-reads';

type DeviceMember = 'deviceLocale' | 'timezone';

// One write of each kind at a time in this window.
const inFlight: Record<DeviceMember, boolean> = { deviceLocale: false, timezone: false };

/** Sends the device's value when it differs from the stored one; failures are dropped. */
function writeWhenDifferent(
  member: DeviceMember,
  deviceValue: string | undefined,
  stored: string | null | undefined,
  update: (members: Partial<Preferences>) => Promise<unknown>,
): void {
  if (inFlight[member] || !deviceValue || deviceValue === stored) return;
  inFlight[member] = true;
  update({ [member]: deviceValue })
    .catch(() => {})
    .finally(() => {
      inFlight[member] = false;
    });
}

/** The IANA zone the web engine resolves for the device, if it names one. */
function deviceTimeZone(): string | undefined {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || undefined;
  } catch {
    return undefined;
  }
}

export function useDeviceLocaleSync(): void {
  const signedIn = useIsSignedIn();
  const preferences = useSignedInPreferences();
  const { mutateAsync: update } = useUpdatePreferenceMutation();
  const loaded = preferences !== undefined;
  const stored = preferences?.deviceLocale;

  useEffect(() => {
    if (signedIn && loaded) writeWhenDifferent('deviceLocale', resolveDeviceLocale(), stored, update);
  }, [signedIn, loaded, stored, update]);
}

export function useTimezoneSync(): void {
  const signedIn = useIsSignedIn();
  const preferences = useSignedInPreferences();
  const { mutateAsync: update } = useUpdatePreferenceMutation();

  useEffect(() => {
    if (signedIn && preferences)
      writeWhenDifferent('timezone', deviceTimeZone(), preferences.timezone, update);
  }, [signedIn, preferences, update]);
}
