import '../design-system/icon-font';
import { useCallback, useEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { isCapturePanelWindow, isDesktopShell } from '../../bridge/desktop-shell';
import { hideCapturePanelWindow } from '../../bridge/host-commands';
import {
  closeWindow,
  minimizeWindow,
  setWindowFullscreen,
  startWindowDrag,
} from '../../bridge/window-operations';
import { useTheme } from '../theme/theme-provider';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { usePointerOverApp } from './use-pointer-over-app';
import { Button } from '../design-system';

/** Room in px that screens keep free at the top of the desktop main window for its buttons. */
const DESKTOP_CHROME_CLEARANCE = 40;

/**
 * How far a screen's top row moves down to stay clear of the window buttons: the clearance in
 * the desktop main window, nothing in the capture panel or a browser.
 */
export function desktopChromeClearance(): number {
  return isDesktopShell() && !isCapturePanelWindow() ? DESKTOP_CHROME_CLEARANCE : 0;
}

/** Width in px at the right end of the top edge that the drag strip leaves to the buttons. */
const DRAG_STRIP_RIGHT_GAP = 140;
const DRAG_STRIP_HEIGHT = 22;
const DRAG_STRIP_Z_INDEX = 9998;
const WINDOW_BUTTONS_Z_INDEX = 9999;
const REVEAL_MS = 160;

/**
 * Makes the window fullscreen (or not). The page's document and body turn black while
 * fullscreen, so the window is opaque behind the page, and transparent again after.
 */
function applyFullscreen(fullscreen: boolean): void {
  setWindowFullscreen(fullscreen);
  const background = fullscreen ? '#000' : 'transparent';
  document.documentElement.style.background = background;
  document.body.style.background = background;
}

/**
 * Escape in the main window: a shown capture panel is hidden first; only when nothing was
 * hidden does the main window leave fullscreen, or else minimise.
 */
async function runMainWindowEscape(isFullscreen: () => boolean, leaveFullscreen: () => void): Promise<void> {
  if (await hideCapturePanelWindow()) return;
  if (isFullscreen()) leaveFullscreen();
  else minimizeWindow();
}

/** The drag strip and the window buttons of the desktop main window, and its Escape key. */
export function DesktopWindowControls() {
  const { isOverApp, isDesktopMain } = usePointerOverApp();
  if (!isDesktopMain) return null;
  return <MainWindowControls isOverApp={isOverApp} />;
}

function MainWindowControls({ isOverApp }: { isOverApp: boolean }) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  // The flag as the buttons draw it, and as Escape reads it at once (two quick presses
  // must not both see the window fullscreen).
  const [fullscreen, setFullscreen] = useState(false);
  const isFullscreen = useRef(false);

  const changeFullscreen = useCallback((next: boolean) => {
    isFullscreen.current = next;
    setFullscreen(next);
    applyFullscreen(next);
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || event.defaultPrevented) return;
      void runMainWindowEscape(
        () => isFullscreen.current,
        () => changeFullscreen(false),
      );
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [changeFullscreen]);

  const { ink, background, danger } = theme.colors;
  const closeGlyphColor = theme.scheme === 'dark' ? ink : background;

  const strip: CSSProperties = {
    position: 'fixed',
    top: 0,
    left: 0,
    right: DRAG_STRIP_RIGHT_GAP,
    height: DRAG_STRIP_HEIGHT,
    zIndex: DRAG_STRIP_Z_INDEX,
  };
  const row: CSSProperties = {
    position: 'fixed',
    top: 10,
    right: 12,
    display: 'flex',
    flexDirection: 'row',
    gap: 8,
    zIndex: WINDOW_BUTTONS_Z_INDEX,
    opacity: isOverApp ? 1 : 0,
    transition: reducedMotion ? undefined : `opacity ${REVEAL_MS}ms`,
    pointerEvents: isOverApp ? 'auto' : 'none',
  };

  return (
    <>
      <div
        data-testid="window-drag-strip"
        style={strip}
        onPointerDown={(event) => {
          if (event.button === 0) startWindowDrag();
        }}
        // The press moves the window; it does not start selecting the page's text.
        onMouseDown={(event) => event.preventDefault()}
      />
      <div data-testid="window-buttons" style={row}>
        <WindowButton name="minimize" color={ink} onPress={minimizeWindow}>
          <span style={{ width: 11, height: 2, borderRadius: 1, backgroundColor: background }} />
        </WindowButton>
        <WindowButton name="fullscreen" color={ink} onPress={() => changeFullscreen(!fullscreen)}>
          <Glyph
            name={fullscreen ? 'down-left-and-up-right-to-center' : 'up-right-and-down-left-from-center'}
            color={background}
          />
        </WindowButton>
        <WindowButton name="close" color={danger} onPress={closeWindow}>
          <Glyph name="xmark" color={closeGlyphColor} />
        </WindowButton>
      </div>
    </>
  );
}

function WindowButton({
  name,
  color,
  onPress,
  children,
}: {
  name: 'minimize' | 'fullscreen' | 'close';
  color: string;
  onPress: () => void;
  children: ReactNode;
}) {
  const theme = useTheme();
  return (
    <Button
      data-window-button={name}
      onPress={onPress}
      style={{
        width: 26,
        height: 22,
        borderRadius: 7,
        backgroundColor: color,
        boxShadow: `0 2px 0 ${theme.shade(color, 0.62)}`,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
      }}
    >
      {children}
    </Button>
  );
}

function Glyph({ name, color }: { name: string; color: string }) {
  return (
    <i aria-hidden="true" className={`fa-solid fa-${name}`} style={{ fontSize: 12, color, lineHeight: 1 }} />
  );
}
