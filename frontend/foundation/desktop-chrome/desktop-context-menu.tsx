import '../design-system/icon-font';
import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { isDesktopShell } from '../../bridge/desktop-shell';
import { APP_FONT_STACK, radii, typography } from '../theme/scales';
import { useTheme } from '../theme/theme-provider';
import { Button } from '../design-system';

const CONTEXT_MENU_WIDTH = 168;
const CONTEXT_MENU_ITEM_HEIGHT = 38;
const EDGE_MARGIN = 8;
const LAYER_Z_INDEX = 10000;
const MENU_Z_INDEX = 10001;

export interface MenuPosition {
  x: number;
  y: number;
}

/** Where the menu opens for a right click at `pointer`, moved in so that it fits the window. */
export function placeContextMenu(
  pointer: MenuPosition,
  windowSize: { width: number; height: number },
): MenuPosition {
  return {
    x: Math.min(pointer.x, Math.max(EDGE_MARGIN, windowSize.width - CONTEXT_MENU_WIDTH - EDGE_MARGIN)),
    y: Math.min(pointer.y, Math.max(EDGE_MARGIN, windowSize.height - CONTEXT_MENU_ITEM_HEIGHT - EDGE_MARGIN)),
  };
}

/**
 * The right-click menu of both desktop windows, in place of the web view's own: one entry
 * that reloads the page. Nothing of it exists in a plain browser.
 */
export function DesktopContextMenu() {
  const [isDesktop] = useState(isDesktopShell);
  if (!isDesktop) return null;
  return <ReloadMenu />;
}

function ReloadMenu() {
  const [position, setPosition] = useState<MenuPosition | null>(null);
  const open = position !== null;

  useEffect(() => {
    const onContextMenu = (event: MouseEvent) => {
      event.preventDefault();
      setPosition(
        placeContextMenu(
          { x: event.clientX, y: event.clientY },
          { width: window.innerWidth, height: window.innerHeight },
        ),
      );
    };
    window.addEventListener('contextmenu', onContextMenu);
    return () => window.removeEventListener('contextmenu', onContextMenu);
  }, []);

  useEffect(() => {
    if (!open) return;
    const close = () => setPosition(null);
    // Escape closes the menu before any other handler of the page sees the key.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape') return;
      event.preventDefault();
      event.stopImmediatePropagation();
      close();
    };
    window.addEventListener('keydown', onKeyDown, true);
    window.addEventListener('blur', close);
    window.addEventListener('resize', close);
    return () => {
      window.removeEventListener('keydown', onKeyDown, true);
      window.removeEventListener('blur', close);
      window.removeEventListener('resize', close);
    };
  }, [open]);

  if (!position) return null;
  return (
    <>
      <div
        data-testid="context-menu-layer"
        style={{ position: 'fixed', inset: 0, zIndex: LAYER_Z_INDEX }}
        onPointerDown={() => setPosition(null)}
      />
      <Menu position={position} onReload={() => window.location.reload()} onClose={() => setPosition(null)} />
    </>
  );
}

function Menu({
  position,
  onReload,
  onClose,
}: {
  position: MenuPosition;
  onReload: () => void;
  onClose: () => void;
}) {
  const theme = useTheme();
  const { t } = useTranslation('common');
  const [pressed, setPressed] = useState(false);
  const { backgroundRaised, backgroundSunken, border, background, inkMuted, ink } = theme.colors;

  return (
    <div
      role="menu"
      style={{
        position: 'fixed',
        left: position.x,
        top: position.y,
        width: CONTEXT_MENU_WIDTH,
        zIndex: MENU_Z_INDEX,
        borderRadius: radii.chip,
        backgroundColor: backgroundRaised,
        border: `1px solid ${border}`,
        boxShadow: `0 3px 0 ${theme.shade(background, 0.75)}`,
        overflow: 'hidden',
        boxSizing: 'border-box',
      }}
    >
      <Button
        ownFeedback
        role="menuitem"
        onPointerDown={() => setPressed(true)}
        onPointerUp={() => setPressed(false)}
        onPointerLeave={() => setPressed(false)}
        onPress={() => {
          onClose();
          onReload();
        }}
        style={{
          display: 'flex',
          flexDirection: 'row',
          alignItems: 'center',
          gap: 10,
          width: '100%',
          height: CONTEXT_MENU_ITEM_HEIGHT,
          padding: '0 12px',
          backgroundColor: pressed ? backgroundSunken : 'transparent',
          color: ink,
          fontFamily: APP_FONT_STACK,
          fontSize: typography.size.label,
          textAlign: 'left',
        }}
      >
        <i
          aria-hidden="true"
          className="fa-solid fa-arrows-rotate"
          style={{ fontSize: 12, color: inkMuted, lineHeight: 1 }}
        />
        <span>{t('desktopContextMenu.reload')}</span>
      </Button>
    </div>
  );
}
