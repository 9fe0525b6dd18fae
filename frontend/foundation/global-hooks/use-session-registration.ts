// The service learns which device this window's session belongs to.
import { useEffect } from 'react';
import { useRegisterSessionDeviceMutation } from '../resources/account/device-sessions';
import { describeSessionDevice } from './session-device';
import { useIsSignedIn } from './signed-in-reads';

// Once per window life; a failed request is tried again at the next sign-in.
let registered = false;
let requestOpen = false;

export function useSessionRegistration(): void {
  const signedIn = useIsSignedIn();
  const { mutateAsync: register } = useRegisterSessionDeviceMutation();

  useEffect(() => {
    if (!signedIn || registered || requestOpen) return;
    requestOpen = true;
    register(describeSessionDevice(navigator.userAgent ?? ''))
      .then(
        () => {
          registered = true;
        },
        () => {},
      )
      .finally(() => {
        requestOpen = false;
      });
  }, [signedIn, register]);
}
