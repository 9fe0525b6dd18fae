// The capture sheet: a typed code, the connected browsers and disconnecting one.
import { act, cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeHostBridge, type FakeHostBridge } from '../../bridge/fake-host-bridge';
import { i18n, init } from '../../foundation/i18n/runtime';
import { openScreen } from '../../foundation/navigation/screen-test-kit';
import type { CaptureKey } from '../../foundation/resources/account/capture-keys';
import { ok, requestsOf, signedInWorld, type SignedInWorld } from '../account-test-kit';
import { CaptureKeysSheet } from './capture-keys-sheet';

let world: SignedInWorld;
let bridge: FakeHostBridge;
let keys: CaptureKey[];

beforeAll(() => init());
beforeEach(async () => {
  await i18n.changeLanguage('en');
  keys = [
    { id: 'k1', label: 'Firefox 128', lastUsedAt: null },
    { id: 'k2', label: 'Old Chrome', lastUsedAt: null, revokedAt: '2026-01-01T00:00:00Z' },
  ];
  world = await signedInWorld({
    'GET /v1/capture-keys': () => ok(keys),
    'DELETE /v1/capture-keys/k1': () => {
      keys = keys.filter((key) => key.id !== 'k1');
      return { status: 204 };
    },
  });
  bridge = installFakeHostBridge({ ask: () => true });
  openScreen([{ path: '/', element: <CaptureKeysSheet /> }], '/');
  await screen.findByText('Firefox 128');
});
afterEach(() => {
  cleanup();
  bridge.remove();
  vi.unstubAllGlobals();
});

const field = () => screen.getByLabelText('The code the browser is showing') as HTMLInputElement;
const connect = () => screen.getByRole('button', { name: 'Connect' }) as HTMLButtonElement;
const type = (text: string) => fireEvent.change(field(), { target: { value: text } });

describe('capture sheet', () => {
  it('hides revoked keys and disconnects a browser', async () => {
    expect(screen.queryByText('Old Chrome')).toBeNull();
    expect(screen.getByText('Never used')).toBeTruthy();
    act(() => screen.getByRole('button', { name: 'Disconnect' }).click());
    await screen.findByText('No browser is connected yet.');
    expect(requestsOf(world, 'DELETE /v1/capture-keys/k1')).toHaveLength(1);
  });

  it('connects with a complete code, sent as typed, then clears the field', async () => {
    world.routes['POST /v1/capture-keys/pairings/ABC-DEF/claim'] = () => {
      keys = [{ id: 'k3', label: 'Google Chrome', lastUsedAt: null }, ...keys];
      return ok({ id: 'k3', label: 'Google Chrome', lastUsedAt: null });
    };
    type('AB-CDE');
    expect(connect().disabled).toBe(true);
    type(' ABC-DEF ');
    expect(connect().disabled).toBe(false);
    fireEvent.submit(field().form!);
    await screen.findByText('Google Chrome');
    expect(field().value).toBe('');
  });

  it('says so when the code is refused and keeps it in the field', async () => {
    world.routes['POST /v1/capture-keys/pairings/ZZZZZZ/claim'] = () => ({
      status: 400,
      body: { errorCode: 'vocabulary.capture_key.not_accepted', code: 400 },
    });
    type('ZZZZZZ');
    act(() => connect().click());
    expect((await screen.findByRole('alert')).textContent).toBe(
      'That code did not work. Ask the browser for a new one.',
    );
    expect(field().value).toBe('ZZZZZZ');
  });
});
