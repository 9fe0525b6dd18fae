import { describe, expect, it } from 'vitest';
import type { DeviceSession, LoginRecord } from '../../foundation/resources/account/device-sessions';
import { identityAddress, identityDevice } from './identity';

const session = (fields: Partial<DeviceSession>): DeviceSession => ({
  sessionId: 's',
  deviceType: 'desktop',
  lastActiveAt: '2026-03-10T10:00:00Z',
  isCurrent: false,
  ...fields,
});
const record = (fields: Partial<LoginRecord>): LoginRecord => ({
  status: 'success',
  isCurrentSession: false,
  occurredAt: '2026-03-10T10:00:00Z',
  ...fields,
});

describe('identity rows', () => {
  it.each([
    [
      'the current session',
      [session({ ipAddress: '10.0.0.1' }), session({ isCurrent: true, ipAddress: '10.0.0.2' })],
      [],
      '10.0.0.2',
    ],
    ['the first session when none is marked', [session({ ipAddress: '10.0.0.1' })], [], '10.0.0.1'],
    [
      "the history's current entry",
      [session({ isCurrent: true })],
      [record({ ipAddress: '10.0.0.3' }), record({ isCurrentSession: true, ipAddress: '10.0.0.4' })],
      '10.0.0.4',
    ],
    [
      'the first successful sign-in with an address',
      undefined,
      [record({ status: 'failed', ipAddress: '10.0.0.5' }), record({}), record({ ipAddress: '10.0.0.6' })],
      '10.0.0.6',
    ],
    ['nothing', [], [record({ status: 'suspicious', ipAddress: '10.0.0.7' })], undefined],
  ])('the address comes from %s', (_, sessions, history, address) => {
    expect(identityAddress(sessions, history)).toBe(address);
  });

  it('names the device, else its type', () => {
    expect(identityDevice([session({ isCurrent: true, deviceName: 'Work laptop' })])).toBe('Work laptop');
    expect(identityDevice([session({ isCurrent: true, deviceType: 'tablet' })])).toBe('tablet');
    expect(identityDevice(undefined)).toBeUndefined();
  });
});
