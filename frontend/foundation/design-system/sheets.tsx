import { useDrag } from '@use-gesture/react';
import { animate, AnimatePresence, motion, useMotionValue } from 'motion/react';
import { useEffect, useMemo, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import { Drawer } from 'vaul';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { contentColumnStyle, useWindowSize } from './layout-metrics';
import { Button } from './button';

// Three overlays: the bottom sheet of secondary content, the drawer from the right edge and
// the centred action menu.

/** A snap point as the sheet library takes it: pixels as "Npx", "55%" as 0.55. */
function toSheetSnapPoint(point: number | string): number | string {
  if (typeof point === 'number') return `${point}px`;
  const percent = point.trim().match(/^(\d+(?:\.\d+)?)%$/);
  return percent ? Number(percent[1]) / 100 : point;
}

export interface AppBottomSheetProps {
  visible: boolean;
  onClose: () => void;
  topOffset?: number;
  /** Pixels or percentages of the window height; default one point, the window height less `topOffset`. */
  snapPoints?: readonly (number | string)[];
  bottomInset?: number;
  children?: ReactNode;
  /** The sheet's accessible name. */
  label?: string;
}

/** The bottom sheet of secondary content: snaps to its first point, closes by drag, scrim or Escape. */
export function AppBottomSheet({
  visible,
  onClose,
  topOffset = 0,
  snapPoints,
  bottomInset = 0,
  children,
  label,
}: AppBottomSheetProps) {
  const theme = useTheme();
  const { width, height } = useWindowSize();
  // Nothing is mounted before the sheet is first shown; from then on it stays.
  const [everShown, setEverShown] = useState(visible);
  if (visible && !everShown) setEverShown(true);

  const points = useMemo(
    () => (snapPoints ?? [Math.max(height - topOffset, 0)]).map(toSheetSnapPoint),
    [snapPoints, height, topOffset],
  );
  const [activePoint, setActivePoint] = useState<number | string | null>(
    visible ? (points[0] ?? null) : null,
  );
  // Opening, closing and every resize snap the sheet to its first point (or close it).
  const [snappedFor, setSnappedFor] = useState({ visible, width, height, points });
  if (
    snappedFor.visible !== visible ||
    snappedFor.width !== width ||
    snappedFor.height !== height ||
    snappedFor.points !== points
  ) {
    setSnappedFor({ visible, width, height, points });
    setActivePoint(visible ? (points[0] ?? null) : null);
  }

  if (!everShown) return null;
  return (
    <Drawer.Root
      open={visible}
      onOpenChange={(open) => {
        if (!open) onClose();
      }}
      snapPoints={points}
      activeSnapPoint={activePoint}
      setActiveSnapPoint={setActivePoint}
      fadeFromIndex={0}
      // Focus moves into the open sheet and stays there until it closes.
      autoFocus
    >
      <Drawer.Portal>
        <Drawer.Overlay
          data-sheet-scrim=""
          className="motion-reduce:transition-none!"
          style={{ position: 'fixed', inset: 0, zIndex: 1000, backgroundColor: 'rgba(0, 0, 0, 0.5)' }}
        />
        <Drawer.Content
          aria-describedby={undefined}
          // The sheet slides by CSS transitions; none when the platform asks for reduced motion.
          className="motion-reduce:transition-none!"
          data-sheet-index={visible ? 0 : -1}
          style={{
            position: 'fixed',
            left: 0,
            right: 0,
            bottom: 0,
            height: '100%',
            zIndex: 1000,
            display: 'flex',
            flexDirection: 'column',
            backgroundColor: theme.colors.background,
            borderTopLeftRadius: 26,
            borderTopRightRadius: 26,
            border: `1px solid ${theme.colors.borderFaint}`,
            boxShadow: '0 -2px 24px rgba(0, 0, 0, 0.25)',
            outline: 'none',
          }}
        >
          <Drawer.Title
            style={{ position: 'absolute', width: 1, height: 1, overflow: 'hidden', clip: 'rect(0 0 0 0)' }}
          >
            {label ?? ''}
          </Drawer.Title>
          <Drawer.Handle style={{ width: 48, marginTop: 10, backgroundColor: theme.colors.inkFaint }} />
          <div style={{ flex: 1, overflowY: 'auto', minHeight: 0 }}>
            <div
              style={{
                ...contentColumnStyle,
                minHeight: '100%',
                paddingBottom: bottomInset,
                boxSizing: 'border-box',
              }}
            >
              {children}
            </div>
          </div>
        </Drawer.Content>
      </Drawer.Portal>
    </Drawer.Root>
  );
}

// The drawer's travel is the window width when its code is first loaded.
const DRAWER_TRAVEL = typeof window === 'undefined' ? 0 : window.innerWidth;
const DRAWER_SLIDE_S = 0.35;
const DRAWER_DISMISS_S = 0.2;
const DRAWER_DISMISS_SHARE = 0.2;

/** Whether a drag of the drawer, released at `distance`, closes it. */
const drawerDragCloses = (distance: number, travel = DRAWER_TRAVEL) =>
  distance > DRAWER_DISMISS_SHARE * travel;

export interface NotificationDrawerProps {
  visible: boolean;
  onClose: () => void;
  panelWidth?: number;
  children?: ReactNode;
  /** Accessible label of the back button. */
  backLabel?: string;
}

/** A panel that slides in from the right edge; a drag to the right closes it. */
export function NotificationDrawer({
  visible,
  onClose,
  panelWidth = (2 * DRAWER_TRAVEL) / 2.85,
  children,
  backLabel = 'Back',
}: NotificationDrawerProps) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  const [mounted, setMounted] = useState(visible);
  if (visible && !mounted) setMounted(true);
  const x = useMotionValue(DRAWER_TRAVEL);
  const seconds = (value: number) => (reducedMotion ? 0 : value);

  useEffect(() => {
    const controls = visible
      ? animate(x, 0, { duration: seconds(DRAWER_SLIDE_S) })
      : animate(x, DRAWER_TRAVEL, { duration: seconds(DRAWER_SLIDE_S), onComplete: () => setMounted(false) });
    return () => controls.stop();
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [visible]);

  const settling = useRef<ReturnType<typeof animate> | null>(null);
  const bind = useDrag(
    ({ movement: [dx], first, last }) => {
      // A new drag takes the panel from wherever a spring-back left it.
      if (first) settling.current?.stop();
      if (!last) {
        x.set(Math.max(dx, 0));
        return;
      }
      settling.current = drawerDragCloses(dx)
        ? animate(x, DRAWER_TRAVEL, { duration: seconds(DRAWER_DISMISS_S), onComplete: onClose })
        : animate(x, 0, reducedMotion ? { duration: 0 } : { type: 'spring', bounce: 0, duration: 0.3 });
    },
    { axis: 'x', threshold: 10, filterTaps: true },
  );

  if (!mounted) return null;
  return (
    <>
      {visible && (
        <div
          data-drawer-scrim=""
          onClick={onClose}
          style={{ position: 'absolute', inset: 0, zIndex: 49, backgroundColor: 'rgba(13,13,13,0.7)' }}
        />
      )}
      <motion.div
        role="dialog"
        style={{
          x,
          position: 'absolute',
          top: 0,
          right: 0,
          bottom: 0,
          width: panelWidth,
          zIndex: 50,
          backgroundColor: theme.colors.background,
        }}
      >
        {/* No text selection and no native drag: either would cancel the next drag of the panel. */}
        <div
          {...bind()}
          onDragStart={(event) => event.preventDefault()}
          style={{
            height: '100%',
            display: 'flex',
            flexDirection: 'column',
            touchAction: 'pan-y',
            userSelect: 'none',
          }}
        >
          <Button
            aria-label={backLabel}
            onPress={onClose}
            style={{
              alignSelf: 'flex-start',
              margin: 12,
              color: theme.colors.ink,
              fontSize: 18,
            }}
          >
            <i className="fa-solid fa-chevron-left" aria-hidden />
          </Button>
          <div style={{ flex: 1, overflowY: 'auto', scrollbarWidth: 'none' }}>{children}</div>
        </div>
      </motion.div>
    </>
  );
}

interface ActionMenuItem {
  text: string;
  onPress: () => void;
  style?: 'destructive' | 'default';
}

export interface ActionMenuProps {
  visible: boolean;
  title?: string;
  items: readonly ActionMenuItem[];
  cancelLabel: string;
  onClose: () => void;
}

/** A centred menu of actions over a dimmed page. */
export function ActionMenu({ visible, title, items, cancelLabel, onClose }: ActionMenuProps) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();

  useEffect(() => {
    if (!visible) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [visible, onClose]);

  const engraved = toCssStyle(theme.engrave());
  const rowText: CSSProperties = {
    fontFamily: theme.fonts.base,
    fontSize: 15,
    fontWeight: 700,
    letterSpacing: 1.4,
    ...engraved,
  };
  const row: CSSProperties = {
    display: 'block',
    width: '100%',
    textAlign: 'left',
    padding: '15px 18px',
    background: 'none',
    border: 'none',
    cursor: 'pointer',
    whiteSpace: 'nowrap',
    overflow: 'hidden',
    textOverflow: 'ellipsis',
  };
  const rule = `0.5px solid ${theme.colors.inkFaint}`;

  return (
    <AnimatePresence>
      {visible && (
        <motion.div
          key="action-menu"
          initial={{ opacity: 0 }}
          animate={{ opacity: 1 }}
          exit={{ opacity: 0 }}
          transition={{ duration: reducedMotion ? 0 : 0.2 }}
          data-menu-scrim=""
          onClick={onClose}
          style={{
            position: 'fixed',
            inset: 0,
            zIndex: 1000,
            padding: 24,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            backgroundColor: 'rgba(0,0,0,0.45)',
          }}
        >
          <div
            role="menu"
            aria-label={title}
            onClick={(event) => event.stopPropagation()}
            style={{
              ...toCssStyle(theme.cardSurface(5)),
              borderRadius: 18,
              width: '100%',
              maxWidth: 340,
              overflow: 'hidden',
            }}
          >
            {title && (
              <div
                style={{
                  fontFamily: theme.fonts.base,
                  fontSize: 12,
                  letterSpacing: 1.2,
                  color: theme.colors.inkMuted,
                  ...engraved,
                  padding: '16px 18px 12px',
                  borderBottom: rule,
                  display: '-webkit-box',
                  WebkitLineClamp: 2,
                  WebkitBoxOrient: 'vertical',
                  overflow: 'hidden',
                }}
              >
                {title}
              </div>
            )}
            <div style={{ maxHeight: '60vh', overflowY: 'auto', overscrollBehavior: 'none' }}>
              {items.map((item, index) => (
                <Button
                  key={`${index}-${item.text}`}
                  role="menuitem"
                  onPress={() => {
                    onClose();
                    item.onPress();
                  }}
                  style={{
                    ...row,
                    ...rowText,
                    borderBottom: rule,
                    color: item.style === 'destructive' ? theme.colors.danger : theme.colors.ink,
                  }}
                >
                  {item.text}
                </Button>
              ))}
            </div>
            <Button onPress={onClose} style={{ ...row, ...rowText, color: theme.colors.inkMuted }}>
              {cancelLabel}
            </Button>
          </div>
        </motion.div>
      )}
    </AnimatePresence>
  );
}
