import { animate } from 'motion';
import { useLayoutEffect, useRef } from 'react';
import { useLocation } from 'react-router';
import { toCssStyle } from '../theme/css-style';
import { useTheme } from '../theme/theme-provider';
import { useReducedMotion } from '../theme/use-reduced-motion';
import { usePressOffset } from './press-offset';
import { TabIcon } from './tab-icon';
import { TabLink, tabIconLook } from './tab-link';
import { TAB_BAR_BOTTOM, TAB_BAR_HEIGHT, TAB_BAR_ITEM_COUNT, resolveTabBarMargin } from './tab-metrics';
import { TABS, type Tab } from './tabs';

const INDICATOR_SIZE = 64;
// The window has no safe-area insets on the desktop.
const BOTTOM_INSET = 0;

/** The floating tab bar of narrow windows, with its scrim and the moving indicator. */
export function TabBar({ windowWidth }: { windowWidth: number }) {
  const theme = useTheme();
  const { pathname } = useLocation();
  const margin = resolveTabBarMargin(windowWidth);
  const barWidth = windowWidth - 2 * margin;
  const focusedIndex = TABS.findIndex((tab) => tab.path === pathname);

  return (
    <>
      <div
        aria-hidden="true"
        style={{
          position: 'absolute',
          left: 0,
          right: 0,
          bottom: 0,
          height: TAB_BAR_HEIGHT + TAB_BAR_HEIGHT + TAB_BAR_BOTTOM + BOTTOM_INSET,
          pointerEvents: 'none',
          background: `linear-gradient(to bottom, ${scrimStop(theme.colors.background, 0)} 0%, ${scrimStop(
            theme.colors.background,
            0.75,
          )} 45%, ${theme.colors.background} 75%, ${theme.colors.background} 100%)`,
        }}
      />
      <nav
        role="tablist"
        style={{
          position: 'absolute',
          left: margin,
          right: margin,
          bottom: TAB_BAR_BOTTOM + BOTTOM_INSET,
          height: TAB_BAR_HEIGHT,
          borderRadius: 20,
          display: 'flex',
        }}
      >
        {focusedIndex >= 0 && <TabIndicator index={focusedIndex} barWidth={barWidth} />}
        {TABS.map((tab, index) => (
          <TabButton key={tab.route} tab={tab} focused={index === focusedIndex} />
        ))}
      </nav>
    </>
  );
}

/** The background colour at an opacity, for the scrim's gradient stops. */
function scrimStop(color: string, opacity: number): string {
  return `color-mix(in srgb, ${color} ${opacity * 100}%, transparent)`;
}

function TabIndicator({ index, barWidth }: { index: number; barWidth: number }) {
  const theme = useTheme();
  const reducedMotion = useReducedMotion();
  const element = useRef<HTMLDivElement>(null);
  const placed = useRef(false);
  const slot = barWidth / TAB_BAR_ITEM_COUNT;
  const x = slot * index + (slot - INDICATOR_SIZE) / 2;

  useLayoutEffect(() => {
    const node = element.current;
    if (!node) return;
    if (!placed.current || reducedMotion) {
      placed.current = true;
      node.style.transform = `translateX(${x}px)`;
      return;
    }
    const motion = animate(node, { x }, { type: 'spring', stiffness: 90, damping: 12 });
    return () => motion.stop();
  }, [x, reducedMotion]);

  return (
    <div
      ref={element}
      aria-hidden="true"
      style={{
        position: 'absolute',
        left: 0,
        top: -4,
        width: INDICATOR_SIZE,
        height: INDICATOR_SIZE,
        borderRadius: INDICATOR_SIZE / 2,
        backgroundColor: theme.colors.danger,
        ...toCssStyle(theme.cardShadow(theme.colors.shadow, 4)),
      }}
    />
  );
}

function TabButton({ tab, focused }: { tab: Tab; focused: boolean }) {
  const theme = useTheme();
  const press = usePressOffset();
  return (
    <TabLink
      tab={tab}
      selected={focused}
      {...press.handlers}
      style={{
        flex: 1,
        position: 'relative',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        background: 'none',
        border: 'none',
      }}
    >
      <span
        style={{
          width: INDICATOR_SIZE,
          height: INDICATOR_SIZE,
          borderRadius: INDICATOR_SIZE / 2,
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          ...press.style,
        }}
      >
        <TabIcon icon={tab.icon} {...tabIconLook(focused, theme.colors, theme.inkOn)} />
      </span>
    </TabLink>
  );
}
