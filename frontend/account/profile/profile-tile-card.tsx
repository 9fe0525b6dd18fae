// One coloured tile of the profile screen: a large faint icon and a drop-cap title with its
// captions under the rest of the title.
import type { CSSProperties, Ref } from 'react';
import { useTranslation } from 'react-i18next';
import { oneLineStyle, useTheme } from '../../foundation/design-system';
import { PressableCard } from '../../foundation/design-system/interaction';
import { toCssStyle } from '../../foundation/theme/css-style';
import type { ProfileTile } from './profile-tiles';

export interface ProfileTileCardProps {
  tile: ProfileTile;
  height?: number;
  onPress: () => void;
  /** The help-guide tour's handle on the tile. */
  targetRef?: Ref<HTMLDivElement>;
  style?: CSSProperties;
}

export function ProfileTileCard({ tile, height, onPress, targetRef, style }: ProfileTileCardProps) {
  const { t, i18n } = useTranslation('profile');
  const theme = useTheme();
  const title = t(tile.title);
  const captions = tile.captions.map((caption) => t(caption));
  const [cap = '', ...restLetters] = Array.from(title);
  const rest = restLetters.join('');

  const plate = tile.key === 'profile';
  const tone = theme.cardTone(tile.color(theme));
  const surface: CSSProperties = plate
    ? { backgroundColor: theme.plate.fill, ...toCssStyle(theme.plateShadow(theme.plate.shadow)) }
    : toCssStyle(tone.surface);
  const ink = plate ? theme.plate.ink : tone.textColor;
  const tall = (height ?? 92) >= 150;
  const capSize = tall ? 54 : 40;

  return (
    <div
      ref={targetRef}
      data-tile={tile.key}
      style={{ minWidth: 0, minHeight: 0, display: 'flex', ...style }}
    >
      <PressableCard
        onPress={onPress}
        accessibilityLabel={title}
        style={{ flex: 1, minWidth: 0, display: 'flex' }}
      >
        {(lift) => (
          <div
            style={{
              position: 'relative',
              flex: 1,
              height,
              boxSizing: 'border-box',
              overflow: 'hidden',
              borderRadius: 24,
              padding: tall ? '16px 18px' : '12px 16px',
              display: 'flex',
              flexDirection: 'column',
              justifyContent: 'flex-end',
              color: ink,
              fontFamily: theme.fonts.base,
              ...surface,
              ...lift(),
            }}
          >
            <i
              aria-hidden
              className={`fa-solid fa-${tile.icon}`}
              style={{
                position: 'absolute',
                top: tall ? 14 : 10,
                right: tall ? 16 : 14,
                fontSize: tall ? 58 : 40,
                opacity: 0.16,
              }}
            />
            <div
              aria-hidden
              style={{ display: 'flex', alignItems: 'last baseline', minWidth: 0, position: 'relative' }}
            >
              <span
                style={{
                  fontSize: capSize,
                  fontWeight: 900,
                  lineHeight: 1,
                  marginRight: 2,
                  ...toCssStyle(theme.engrave()),
                }}
              >
                {cap}
              </span>
              <span style={{ display: 'flex', flexDirection: 'column', minWidth: 0, gap: 2 }}>
                <span
                  style={{
                    fontSize: tall ? 17 : 14,
                    fontWeight: 900,
                    letterSpacing: 1,
                    ...oneLineStyle,
                    ...toCssStyle(theme.engrave()),
                  }}
                >
                  {rest}
                </span>
                {captions.map((caption) => (
                  <span
                    key={caption}
                    style={{
                      fontSize: 9,
                      fontWeight: 700,
                      letterSpacing: 1.2,
                      opacity: 0.7,
                      ...oneLineStyle,
                    }}
                  >
                    {caption.toLocaleUpperCase(i18n.language)}
                  </span>
                ))}
              </span>
            </div>
          </div>
        )}
      </PressableCard>
    </div>
  );
}
