// The empty word bank: the poster of the how-to video in a device frame, opening the video.
import { forwardRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';
import { resolveSaveWordsMedia } from '../../foundation/design-system/guide-links';
import { SaveWordsVideoModal } from '../../foundation/design-system/save-words-video';
import { useLearningLanguages } from '../../foundation/resources/account/preferences';

export const SaveWordsHowTo = forwardRef<HTMLButtonElement>(function SaveWordsHowTo(_props, ref) {
  const theme = useTheme();
  const { t } = useTranslation('vocabulary');
  const { targetLanguage } = useLearningLanguages();
  const [open, setOpen] = useState(false);
  const [posterShown, setPosterShown] = useState(false);
  const media = resolveSaveWordsMedia(true, false, targetLanguage);
  return (
    <>
      <Button
        ref={ref}
        aria-label={t('list.emptyA11y')}
        onPress={() => setOpen(true)}
        style={{
          display: 'flex',
          flexDirection: 'column',
          alignItems: 'center',
          margin: '24px auto 0',
          padding: '0 16px',
          fontFamily: theme.fonts.base,
        }}
      >
        <div
          style={{
            position: 'relative',
            width: 320,
            height: 180,
            boxSizing: 'border-box',
            padding: 6,
            borderRadius: 14,
            backgroundColor: theme.colors.backgroundSunken,
            border: `1px solid ${theme.colors.borderFaint}`,
            ...toCssStyle(theme.cardShadow(theme.colors.shadow, 8, 0.5)),
          }}
        >
          <div
            style={{
              position: 'relative',
              width: '100%',
              height: '100%',
              borderRadius: 9,
              overflow: 'hidden',
            }}
          >
            <img
              src={media.posterUrl}
              alt=""
              onLoad={() => setPosterShown(true)}
              style={{
                width: '100%',
                height: '100%',
                objectFit: 'cover',
                opacity: posterShown ? 1 : 0,
                transition: 'opacity 200ms',
              }}
            />
            <div style={{ position: 'absolute', inset: 0, backgroundColor: 'rgba(0, 0, 0, 0.24)' }} />
          </div>
          <div
            aria-hidden
            style={{
              position: 'absolute',
              left: '50%',
              bottom: -32,
              width: 64,
              height: 64,
              marginLeft: -32,
              borderRadius: '50%',
              backgroundColor: theme.colors.warning,
              display: 'flex',
              alignItems: 'center',
              justifyContent: 'center',
            }}
          >
            <span
              style={{
                width: 0,
                height: 0,
                marginLeft: 5,
                borderTop: '11px solid transparent',
                borderBottom: '11px solid transparent',
                borderLeft: '18px solid #ffffff',
              }}
            />
          </div>
        </div>
        <span
          style={{
            marginTop: 48,
            color: theme.colors.warning,
            fontFamily: typography.family.display,
            fontSize: typography.size.caption,
            fontWeight: 900,
            letterSpacing: typography.tracking.widest,
          }}
        >
          {t('list.emptyWatch')}
        </span>
        <span
          style={{
            marginTop: 10,
            fontSize: typography.size.title,
            fontWeight: 700,
            color: theme.colors.ink,
            textAlign: 'center',
          }}
        >
          {t('list.empty')}
        </span>
        <span
          style={{
            marginTop: 8,
            maxWidth: 280,
            fontSize: typography.size.label,
            color: theme.colors.inkMuted,
            textAlign: 'center',
            lineHeight: 1.5,
          }}
        >
          {t('list.emptyBody')}
        </span>
      </Button>
      <SaveWordsVideoModal visible={open} onClose={() => setOpen(false)} language={targetLanguage} />
    </>
  );
});
