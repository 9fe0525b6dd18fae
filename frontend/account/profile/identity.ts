// What the identity rows of the profile screen show, from the sessions and the login history.
import type { DeviceSession, LoginRecord } from '../../foundation/resources/account/device-sessions';

/** This program's session: the one marked current, else the first listed. */
export function currentSession(sessions: readonly DeviceSession[] | undefined): DeviceSession | undefined {
  return sessions?.find((session) => session.isCurrent) ?? sessions?.[0];
}

/**
 * The address of the current session, else of the current entry of the login history, else of
 * the first successful sign-in that has one.
 */
export function identityAddress(
  sessions: readonly DeviceSession[] | undefined,
  history: readonly LoginRecord[] | undefined,
): string | undefined {
  return (
    currentSession(sessions)?.ipAddress ||
    history?.find((record) => record.isCurrentSession)?.ipAddress ||
    history?.find((record) => record.status === 'success' && record.ipAddress)?.ipAddress ||
    undefined
  );
}

/** The current session's device name, else its device type. */
export function identityDevice(sessions: readonly DeviceSession[] | undefined): string | undefined {
  const session = currentSession(sessions);
  return session?.deviceName || session?.deviceType || undefined;
}
