// Mounts the capture road's global hooks once per window.
import { apiClient } from "../foundation/api/api-client";
import { useAuthStore } from "../foundation/auth/auth-store";
import { usePreferences } from "../foundation/resources/preferences";
import {
  useDesktopClipboardCapture,
  useDesktopTrayMenu,
} from "./desktop-capture-hooks";

function TrayMenu({ showQuitOnboarding }: { showQuitOnboarding: boolean }) {
  useDesktopTrayMenu(showQuitOnboarding);
  return null;
}

/** The onboarding entry shows while the learner's loaded preferences lack a finished onboarding. */
function SignedInTrayMenu() {
  const { data: preferences } = usePreferences(apiClient);
  return (
    <TrayMenu
      showQuitOnboarding={!!preferences && !preferences.onboardingCompletedAt}
    />
  );
}

export function DesktopCaptureHooks() {
  useDesktopClipboardCapture();
  const isAuthenticated = useAuthStore((state) => state.isAuthenticated);
  // Preferences are asked for only with a session; signed out there is no onboarding to quit.
  return isAuthenticated ? (
    <SignedInTrayMenu />
  ) : (
    <TrayMenu showQuitOnboarding={false} />
  );
}
