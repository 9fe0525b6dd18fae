import { useEffect, useState } from 'react';
import { isCapturePanelWindow, isDesktopShell } from '../../bridge/desktop-shell';

/**
 * Whether the pointer is over the window. Only the desktop main window listens; elsewhere
 * the answer stays false.
 */
export function usePointerOverApp(): { isOverApp: boolean; isDesktopMain: boolean } {
  const [isDesktopMain] = useState(() => isDesktopShell() && !isCapturePanelWindow());
  const [isOverApp, setIsOverApp] = useState(false);

  useEffect(() => {
    if (!isDesktopMain) return;
    const root = document.documentElement;
    const enter = () => setIsOverApp(true);
    const leave = () => setIsOverApp(false);
    root.addEventListener('pointerenter', enter);
    root.addEventListener('pointermove', enter);
    root.addEventListener('pointerleave', leave);
    return () => {
      root.removeEventListener('pointerenter', enter);
      root.removeEventListener('pointermove', enter);
      root.removeEventListener('pointerleave', leave);
    };
  }, [isDesktopMain]);

  return { isOverApp, isDesktopMain };
}
