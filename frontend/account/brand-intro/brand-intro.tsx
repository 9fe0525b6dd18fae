import type { CSSProperties, ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { BrandWordmark } from '../../foundation/design-system/brand-mark';
import { TABLET_PAGE_TOP_PADDING } from '../../foundation/design-system/layout-metrics';
import { toCssStyle } from '../../foundation/theme/css-style';
import { useTheme } from '../../foundation/theme/theme-provider';
import { BrandHangman } from './brand-hangman';
import { RollingWord } from './rolling-word';
import { specimensForLocale } from './specimens';

export interface BrandIntroProps {
  compact?: boolean;
  /** Shown under the text in the wide form. */
  socialSlot?: ReactNode;
}

/** The product's introduction beside (wide) or above (compact) the sign-in forms. */
export function BrandIntro({ compact = false, socialSlot }: BrandIntroProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('auth');
  const { colors } = theme;
  const align: CSSProperties['textAlign'] = compact ? 'center' : 'left';
  const prefix = t('brand.introPrefix');
  const rollingColors = [1, 7, 0].map((slot) => theme.onGround(theme.accentAt(slot).fill));

  const text = (
    <div
      style={{
        display: 'flex',
        flexDirection: 'column',
        alignItems: compact ? 'center' : 'flex-start',
        gap: compact ? 12 : 18,
        fontFamily: theme.fonts.base,
      }}
    >
      <BrandWordmark fontSize={compact ? 44 : 76} color={colors.ink} />
      <p
        style={{
          margin: 0,
          fontStyle: 'italic',
          color: colors.inkMuted,
          fontSize: compact ? 15 : 21,
          lineHeight: `${compact ? 22 : 31}px`,
          textAlign: align,
        }}
      >
        {t('brand.introLead')}
        <br />
        {t('brand.introLead2')}
        <span style={{ color: colors.danger, textDecoration: 'line-through' }}>{t('brand.introGone')}</span>
      </p>
      {/* One line in every language, sized and laid out on its own: each roll swaps the word in
          it, which otherwise laid out and repainted the whole window (twice a roll). */}
      <h2
        data-testid="brand-headline"
        style={{
          margin: 0,
          alignSelf: 'stretch',
          height: compact ? 30 : 44,
          contain: 'size layout',
          display: 'flex',
          flexWrap: 'wrap',
          alignItems: 'flex-end',
          justifyContent: compact ? 'center' : 'flex-start',
          fontWeight: 700,
          fontSize: compact ? 20 : 31,
          lineHeight: `${compact ? 30 : 44}px`,
          color: colors.ink,
          whiteSpace: 'pre',
          ...toCssStyle(theme.emboss()),
        }}
      >
        {prefix !== '' && <span>{prefix}</span>}
        <RollingWord
          words={[t('brand.rolling1'), t('brand.rolling2'), t('brand.rolling3')]}
          colors={rollingColors}
          style={{ lineHeight: `${compact ? 30 : 44}px` }}
        />
        <span>{t('brand.introSuffix')}</span>
      </h2>
      <p
        style={{
          margin: 0,
          fontStyle: 'italic',
          color: colors.inkMuted,
          fontSize: compact ? 13 : 16,
          lineHeight: `${compact ? 20 : 25}px`,
          maxWidth: compact ? 320 : 500,
          textAlign: align,
        }}
      >
        {t('brand.introTail')}{' '}
        <strong style={{ fontStyle: 'italic', color: colors.ink }}>{t('brand.introTailEnd')}</strong>
      </p>
    </div>
  );

  if (compact) return <section aria-label="Korvel">{text}</section>;

  return (
    <section
      aria-label="Korvel"
      style={{
        flex: 1.1,
        display: 'flex',
        flexDirection: 'column',
        justifyContent: 'space-between',
        gap: 20,
        padding: `${TABLET_PAGE_TOP_PADDING + 24}px 48px 40px`,
        minWidth: 0,
        overflow: 'hidden',
      }}
    >
      <div>
        {text}
        {socialSlot && <div style={{ marginTop: 20 }}>{socialSlot}</div>}
      </div>
      <div style={{ display: 'flex', alignItems: 'flex-end', gap: 28 }}>
        <div style={{ width: 210, display: 'flex', justifyContent: 'center' }}>
          <BrandHangman />
        </div>
        <SpecimenCards locale={i18n.resolvedLanguage ?? i18n.language} />
      </div>
    </section>
  );
}

const CARD_PLACES = [
  { rotate: -5, left: 0, bottom: 168 },
  { rotate: 3, left: 96, bottom: 86 },
  { rotate: -2, left: 28, bottom: 0 },
] as const;

function SpecimenCards({ locale }: { locale: string }) {
  const theme = useTheme();
  const specimens = specimensForLocale(locale).slice(0, 3);
  return (
    <div
      data-testid="brand-specimens"
      style={{ position: 'relative', width: 330, height: 250, flexShrink: 0 }}
    >
      {specimens.map((specimen, index) => {
        const place = CARD_PLACES[index]!;
        const accent = theme.accentAt(index);
        return (
          <div
            key={specimen.word}
            style={{
              position: 'absolute',
              left: place.left,
              bottom: place.bottom,
              width: 232,
              boxSizing: 'border-box',
              transform: `rotate(${place.rotate}deg)`,
              borderRadius: 16,
              padding: '16px 18px',
              backgroundColor: accent.fill,
              color: accent.ink,
              fontFamily: theme.fonts.base,
            }}
          >
            <div style={{ fontSize: 20, fontWeight: 700 }}>{specimen.word}</div>
            <div
              style={{
                fontSize: 9,
                fontWeight: 800,
                letterSpacing: 1.6,
                opacity: 0.55,
                marginTop: 6,
              }}
            >
              {specimen.tag}
            </div>
          </div>
        );
      })}
    </div>
  );
}
