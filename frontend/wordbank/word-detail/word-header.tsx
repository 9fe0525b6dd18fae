// The word's head: article, lemma, the share / report / speaker buttons, the phonetic text,
// the plural and the red bar as long as the phonetic text.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, measureEngravedMaxFontSize, typography, useTheme } from '../../foundation/design-system';
import { Icon } from '../../foundation/design-system/icon';
import { hitArea } from '../../foundation/design-system/hit-area';
import { useTapFeedback } from '../../foundation/design-system/interaction';
import { useElementWidth } from '../../foundation/design-system/use-element-width';
import { APP_FONT_STACK } from '../../foundation/theme/scales';
import { toCssStyle } from '../../foundation/theme/css-style';
import { phoneticBarWidth } from './word-detail-model';

export interface WordHeaderProps {
  word: string;
  phonetic: string;
  article: string | null;
  plural: string | null;
  onPressPronunciation: () => void;
  isSpeaking?: boolean;
  onPressReport?: () => void;
  onPressShare?: () => void;
  large?: boolean;
}

const LARGE_MAX = 40;
const LARGE_MIN = 22;

export function WordHeader({
  word,
  phonetic,
  article,
  plural,
  onPressPronunciation,
  isSpeaking = false,
  onPressReport,
  onPressShare,
  large = false,
}: WordHeaderProps) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const tap = useTapFeedback();
  const [fitted, setFitted] = useState(LARGE_MAX);
  const lemmaRef = useElementWidth<HTMLDivElement>((width) => {
    const fits = measureEngravedMaxFontSize(word, Math.max(width - 12, 1), APP_FONT_STACK);
    setFitted(Math.round(Math.min(LARGE_MAX, Math.max(LARGE_MIN, fits))));
  }, large);
  const lemmaSize = large ? fitted : typography.size.heading;

  const button = (
    icon: string,
    label: string,
    onPress: () => void,
    iconSize: number,
    color = theme.colors.inkMuted,
  ) => {
    const reach = hitArea(large ? 4 : 12);
    return (
      <Button
        variant={large ? 'round' : 'plain'}
        aria-label={label}
        className={reach.className}
        onPress={onPress}
        style={{
          ...reach.style,
          ...(large
            ? {}
            : {
                display: 'flex',
                alignItems: 'center',
                justifyContent: 'center',
                opacity: 0.5,
                width: iconSize + 8,
                height: iconSize + 8,
              }),
        }}
      >
        <Icon
          name={icon}
          size={iconSize}
          color={color}
          style={large ? toCssStyle(theme.engrave()) : undefined}
        />
      </Button>
    );
  };

  return (
    <div data-testid="word-header" style={{ fontFamily: theme.fonts.base }}>
      <div style={{ display: 'flex', alignItems: 'flex-start', gap: 12 }}>
        <div ref={lemmaRef} style={{ flex: 1, minWidth: 0 }}>
          {article && (
            <div
              style={{
                fontSize: Math.round(0.42 * lemmaSize),
                fontWeight: 700,
                color: theme.colors.inkMuted,
              }}
            >
              {article}
            </div>
          )}
          <h1
            style={{
              margin: 0,
              fontSize: lemmaSize,
              lineHeight: large ? `${1.2 * lemmaSize}px` : '30px',
              letterSpacing: large ? undefined : typography.tracking.wide,
              fontWeight: 900,
              color: theme.colors.ink,
              overflowWrap: 'anywhere',
              ...toCssStyle(theme.emboss()),
            }}
          >
            {word}
          </h1>
        </div>
        <div style={{ display: 'flex', gap: large ? 10 : 6, alignItems: 'center' }}>
          {onPressShare && button('share-nodes', t('card.swipe.share'), onPressShare, large ? 16 : 18)}
          {onPressReport && button('flag', t('detail.report'), onPressReport, large ? 16 : 18)}
          {button(
            isSpeaking ? 'volume-high' : 'volume-low',
            word,
            () => {
              tap();
              onPressPronunciation();
            },
            large ? 18 : 24,
            isSpeaking ? theme.colors.warning : large ? theme.colors.inkMuted : theme.colors.ink,
          )}
        </div>
      </div>
      {phonetic && (
        <div
          style={{
            fontSize: typography.size.body,
            lineHeight: '18px',
            color: theme.colors.inkFaint,
            marginTop: 6,
          }}
        >
          {phonetic}
        </div>
      )}
      {plural && (
        <div
          style={{
            display: 'flex',
            gap: 8,
            marginTop: 6,
            fontSize: typography.size.caption,
            color: theme.colors.inkMuted,
          }}
        >
          <span style={{ fontWeight: 700, letterSpacing: typography.tracking.wide }}>
            {t('detail.section.plural')}
          </span>
          <span>{plural}</span>
        </div>
      )}
      <div
        data-testid="phonetic-bar"
        style={{
          width: phoneticBarWidth(phonetic),
          height: 4,
          borderRadius: 2,
          backgroundColor: theme.colors.danger,
          marginTop: 10,
        }}
      />
    </div>
  );
}
