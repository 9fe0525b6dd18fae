// The windows' application icon shows the brand mark the learner chose.
import { useEffect } from 'react';
import { setDesktopAppIcon } from '../../bridge/host-commands';
import { useThemeStore } from '../theme/theme-store';

/**
 * Gives the application the icon of a brand mark. The desktop host switches its windows'
 * icon; elsewhere (a plain browser, or a failing host) the icon stays as it is.
 */
async function setAlternateAppIcon(brandMark: string): Promise<void> {
  await setDesktopAppIcon(brandMark);
}

/** Once the theme store has its stored values, and after every change of the brand mark. */
export function useAppIconSync(): void {
  const hydrated = useThemeStore((state) => state.isHydrated);
  const brandMark = useThemeStore((state) => state.brandMark);

  useEffect(() => {
    if (hydrated) void setAlternateAppIcon(brandMark);
  }, [hydrated, brandMark]);
}
