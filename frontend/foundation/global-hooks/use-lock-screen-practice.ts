// Leaving a practice session for another window asks the service to put the next question
// on the learner's lock screen (answered from there on devices that have one).
import { useEffect, useRef } from 'react';
import { useLocation } from 'react-router';
import { requestLockScreenPractice } from '../resources/account/notifications';
import { useIsSignedIn, useSignedInPreferences } from './signed-in-reads';
import { PRACTICE_ADDRESS_PREFIX } from '../navigation/addresses';

// One request at a time in this window.
let requestOpen = false;

function askForLockScreenQuestion(): void {
  if (requestOpen) return;
  requestOpen = true;
  requestLockScreenPractice()
    .catch((error: unknown) => console.warn('[korvel] could not ask for a lock-screen question', error))
    .finally(() => {
      requestOpen = false;
    });
}

export function useLockScreenPractice(): void {
  const signedIn = useIsSignedIn();
  const { pathname } = useLocation();
  // Only exactly false turns it off; preferences still loading count as on.
  const enabled = useSignedInPreferences()?.lockScreenPracticeEnabled !== false;
  const current = useRef({ pathname, enabled });
  useEffect(() => {
    current.current = { pathname, enabled };
  }, [pathname, enabled]);

  useEffect(() => {
    if (!signedIn) return undefined;
    const onVisibilityChange = () => {
      const { pathname: path, enabled: wanted } = current.current;
      if (document.visibilityState === 'hidden' && path.startsWith(PRACTICE_ADDRESS_PREFIX) && wanted)
        askForLockScreenQuestion();
    };
    document.addEventListener('visibilitychange', onVisibilityChange);
    return () => document.removeEventListener('visibilitychange', onVisibilityChange);
  }, [signedIn]);
}
