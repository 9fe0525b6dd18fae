// The frame of a swipeable card: the action panel waits behind the right edge and the content
// slides left over it.
import { useState, type CSSProperties, type ReactNode, type TransitionEvent } from 'react';
import { Icon } from '../../foundation/design-system/icon';
import type { useSwipePanel } from './press-gestures';
import { Button, useTheme } from '../../foundation/design-system';

interface SwipeFrameProps {
  swipe: ReturnType<typeof useSwipePanel>;
  panelWidth: number;
  panel: ReactNode;
  panelStyle?: CSSProperties;
  style?: CSSProperties;
  children: ReactNode;
}

export function SwipeFrame({ swipe, panelWidth, panel, panelStyle, style, children }: SwipeFrameProps) {
  // A panel let go of slides shut: it stays under the content until the content covers it.
  const [lastOffset, setLastOffset] = useState(swipe.offset);
  const [closing, setClosing] = useState(false);
  if (swipe.offset !== lastOffset) {
    setLastOffset(swipe.offset);
    setClosing(swipe.offset === 0 && !swipe.dragging);
  }
  const slidShut = (event: TransitionEvent) => {
    if (event.target === event.currentTarget && event.propertyName === 'transform') setClosing(false);
  };
  return (
    <div style={{ position: 'relative', ...style }}>
      {(swipe.offset > 0 || closing) && (
        <div
          style={{
            position: 'absolute',
            top: 0,
            bottom: 0,
            right: 0,
            width: panelWidth,
            display: 'flex',
            overflow: 'hidden',
            ...panelStyle,
          }}
        >
          {panel}
        </div>
      )}
      <div
        {...swipe.target}
        onTransitionEnd={closing ? slidShut : undefined}
        style={{
          position: 'relative',
          touchAction: 'pan-y',
          transform: `translateX(${-swipe.offset}px)`,
          transition: swipe.dragging ? 'none' : 'transform 200ms ease-out',
        }}
      >
        {children}
      </div>
    </div>
  );
}

interface SwipeActionProps {
  icon: string;
  iconSize: number;
  label: string;
  background: string;
  color: string;
  onPress: () => void;
}

/** One button of a swipe panel: an icon over a one-line label that shrinks to fit. */
export function SwipeAction({ icon, iconSize, label, background, color, onPress }: SwipeActionProps) {
  return (
    <Button
      onPress={onPress}
      style={{
        flex: 1,
        minWidth: 0,
        display: 'flex',
        flexDirection: 'column',
        alignItems: 'center',
        justifyContent: 'center',
        gap: 6,
        background,
        color,
        padding: '0 4px',
      }}
    >
      <Icon name={icon} size={iconSize} color={color} />
      <span
        style={{
          fontSize: 'clamp(6px, 2.2vw, 11px)',
          fontWeight: 800,
          letterSpacing: 1,
          whiteSpace: 'nowrap',
          overflow: 'hidden',
          textOverflow: 'clip',
          maxWidth: '100%',
        }}
      >
        {label}
      </span>
    </Button>
  );
}

/** The remove button of a swipe panel, in the danger colour; it shuts the panel, then removes. */
export function RemoveSwipeAction({
  swipe,
  label,
  iconSize = 20,
  onRemove,
}: {
  swipe: ReturnType<typeof useSwipePanel>;
  label: string;
  iconSize?: number;
  onRemove: () => void;
}) {
  const theme = useTheme();
  return (
    <SwipeAction
      icon="trash-can"
      iconSize={iconSize}
      label={label}
      background={theme.colors.danger}
      color="#ffffff"
      onPress={() => {
        swipe.close();
        onRemove();
      }}
    />
  );
}
