// How the program looks: light, dark or the system's scheme, the colour palette and the mark
// that is the application's icon. A choice applies at once and is then stored on the service.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import {
  BRAND_MARK_KEYS,
  BrandMark,
  Button,
  PALETTE_KEYS,
  PALETTES,
  typography,
  useTheme,
} from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { useElementWidth } from '../../../foundation/design-system/use-element-width';
import {
  useUpdatePreferenceMutation,
  type Preferences,
} from '../../../foundation/resources/account/preferences';
import type { ColorScheme, PaletteKey } from '../../../foundation/theme/palette-types';
import { usePendingThemeStore, type PendingThemeFields } from '../../../foundation/theme/pending-theme';
import { useThemeStore, type ThemeMode, type ThemeSettings } from '../../../foundation/theme/theme-store';
import { GroupHeading, Hint, SheetScroll, SheetTitle } from '../settings-parts';

const MODE_ICONS: Readonly<Record<ThemeMode, string>> = {
  light: 'sun',
  dark: 'moon',
  system: 'circle-half-stroke',
};
const MODE_ORDER: readonly ThemeMode[] = ['light', 'dark', 'system'];

const FIELD_OF: Readonly<Record<'mode' | 'palette' | 'brandMark', keyof PendingThemeFields>> = {
  mode: 'themeMode',
  palette: 'colorPalette',
  brandMark: 'brandMark',
};

/**
 * Applies a choice to this window at once and stores it on the service. Until the service
 * confirms it, the choice is pending: a preferences fetch meanwhile does not undo it, and the
 * theme sync sends it again when the service answers after a failure.
 */
function useThemeChoice() {
  const update = useUpdatePreferenceMutation();
  const [failed, setFailed] = useState(false);
  const choose = (setting: 'mode' | 'palette' | 'brandMark', value: string) => {
    const fields: PendingThemeFields = { [FIELD_OF[setting]]: value };
    void useThemeStore.getState().setTheme({ [setting]: value } as Partial<ThemeSettings>);
    usePendingThemeStore.getState().keep(fields);
    // Each request settles its own choice (a later choice does not silence an earlier one).
    update.mutateAsync(fields as Partial<Preferences>).then(
      () => {
        usePendingThemeStore.getState().settle(fields);
        setFailed(false);
      },
      () => setFailed(true),
    );
  };
  return { choose, failed };
}

export function ThemeSheet() {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const mode = useThemeStore((state) => state.mode);
  const palette = useThemeStore((state) => state.palette);
  const brandMark = useThemeStore((state) => state.brandMark);
  const { choose, failed } = useThemeChoice();
  const [rowWidth, setRowWidth] = useState(0);
  const measured = useElementWidth<HTMLDivElement>(setRowWidth);
  const currentKey: PaletteKey = palette in PALETTES ? (palette as PaletteKey) : 'americana';
  const tileWidth = rowWidth > 0 ? `${(rowWidth - 12) / 2}px` : '47%';

  return (
    <SheetScroll testId="theme-sheet" bottom={140}>
      <SheetTitle>{t('themeCard.sectionTitle')}</SheetTitle>
      <GroupHeading>{t('themeCard.appTheme')}</GroupHeading>
      <div style={{ display: 'flex', gap: 10 }}>
        {MODE_ORDER.map((key) => (
          <Button
            key={key}
            variant="press"
            feedback
            chosen={mode === key}
            onPress={() => choose('mode', key)}
            style={{ flex: 1 }}
          >
            <Icon name={MODE_ICONS[key]} size={18} color={theme.colors.ink} />
            <span style={{ fontSize: typography.size.caption }}>{t(`themeCard.modes.${key}`)}</span>
          </Button>
        ))}
      </div>

      <GroupHeading>{t('themeCard.colorPalette')}</GroupHeading>
      <CurrentPaletteCard paletteKey={currentKey} />
      <div ref={measured} style={{ display: 'flex', flexWrap: 'wrap', gap: 12, marginTop: 12 }}>
        {PALETTE_KEYS.map((key) => (
          <PaletteTile
            key={key}
            paletteKey={key}
            width={tileWidth}
            chosen={palette === key}
            onPress={() => choose('palette', key)}
          />
        ))}
      </div>

      <GroupHeading>{t('themeCard.brandMark')}</GroupHeading>
      <Hint>{t('themeCard.brandMarkHint')}</Hint>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(auto-fill, minmax(64px, 1fr))', gap: 10 }}>
        {BRAND_MARK_KEYS.map((key) => (
          <Button
            key={key}
            variant="press"
            feedback
            chosen={brandMark === key}
            onPress={() => choose('brandMark', key)}
          >
            <BrandMark size={38} variant={key} />
            <span style={{ fontSize: typography.size.micro }}>{t(`themeCard.brandMarks.${key}`)}</span>
          </Button>
        ))}
      </div>
      {failed && (
        <Hint color={theme.colors.danger} opacity={1}>
          {t('themeCard.saveFailed')}
        </Hint>
      )}
    </SheetScroll>
  );
}

function CurrentPaletteCard({ paletteKey }: { paletteKey: PaletteKey }) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const colors = PALETTES[paletteKey][theme.scheme];
  const accent = colors.accents[0]!.fill;
  return (
    <div
      data-testid="current-palette"
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 12,
        padding: 12,
        borderRadius: 14,
        backgroundColor: colors.backgroundRaised,
        border: `0.5px solid ${colors.border}`,
        color: colors.ink,
      }}
    >
      <div style={{ display: 'flex', gap: 4 }}>
        {[colors.background, colors.backgroundRaised, accent, colors.ink].map((swatch, index) => (
          <span
            key={index}
            style={{
              width: 20,
              height: 20,
              borderRadius: 6,
              backgroundColor: swatch,
              border: `0.5px solid ${colors.borderFaint}`,
            }}
          />
        ))}
      </div>
      <div style={{ flex: 1, display: 'flex', flexDirection: 'column' }}>
        <span style={{ fontWeight: 700, fontSize: typography.size.label }}>
          {t(`themeCard.palettes.${paletteKey}`)}
        </span>
        <span style={{ fontSize: typography.size.micro, opacity: 0.6 }}>{t('themeCard.current')}</span>
      </div>
      <Icon name="check" size={16} color={accent} />
    </div>
  );
}

function PaletteTile({
  paletteKey,
  width,
  chosen,
  onPress,
}: {
  paletteKey: PaletteKey;
  width: string;
  chosen: boolean;
  onPress: () => void;
}) {
  const { t } = useTranslation('profile');
  const theme = useTheme();
  const colors = PALETTES[paletteKey][theme.scheme];
  const first = colors.accents[0]!.fill;
  return (
    <Button
      variant="press"
      feedback
      chosen={chosen}
      onPress={onPress}
      style={{
        position: 'relative',
        width,
        boxSizing: 'border-box',
        alignItems: 'stretch',
        gap: 8,
        padding: 8,
        borderRadius: 14,
        textAlign: 'left',
        ...(chosen ? { borderColor: first } : {}),
      }}
    >
      <PaletteMiniature colors={colors} />
      <span style={{ fontSize: typography.size.caption, fontWeight: chosen ? 700 : 400 }}>
        {t(`themeCard.palettes.${paletteKey}`)}
      </span>
      <span style={{ display: 'flex', gap: 4 }}>
        {[colors.background, first, colors.ink].map((dot, index) => (
          <span
            key={index}
            style={{
              width: 8,
              height: 8,
              borderRadius: 4,
              backgroundColor: dot,
              border: `0.5px solid ${theme.colors.borderFaint}`,
            }}
          />
        ))}
      </span>
      {chosen && (
        <span
          style={{
            position: 'absolute',
            top: -6,
            right: -6,
            width: 18,
            height: 18,
            borderRadius: 9,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            backgroundColor: first,
          }}
        >
          <Icon name="check" size={10} color={colors.accents[0]!.ink} />
        </span>
      )}
    </Button>
  );
}

/** A screen of the palette in miniature: header strip, a raised block and an accent square. */
function PaletteMiniature({ colors }: { colors: ColorScheme }) {
  const first = colors.accents[0]!.fill;
  const second = colors.accents[1]?.fill ?? first;
  return (
    <span
      aria-hidden
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 6,
        height: 72,
        padding: 6,
        boxSizing: 'border-box',
        borderRadius: 10,
        backgroundColor: colors.background,
        border: `0.5px solid ${colors.borderFaint}`,
      }}
    >
      <span style={{ display: 'flex', alignItems: 'center', gap: 4 }}>
        <span style={{ width: 6, height: 6, borderRadius: 3, backgroundColor: first }} />
        <span style={{ flex: 1, height: 4, borderRadius: 2, backgroundColor: colors.inkFaint }} />
      </span>
      <span style={{ display: 'flex', gap: 6, flex: 1 }}>
        <span
          style={{
            flex: 1,
            display: 'flex',
            flexDirection: 'column',
            justifyContent: 'center',
            gap: 4,
            padding: 4,
            borderRadius: 6,
            backgroundColor: colors.backgroundRaised,
          }}
        >
          <span style={{ width: '70%', height: 4, borderRadius: 2, backgroundColor: first }} />
          <span style={{ width: '50%', height: 4, borderRadius: 2, backgroundColor: colors.ink }} />
        </span>
        <span
          style={{ width: 28, height: 28, alignSelf: 'flex-end', borderRadius: 6, backgroundColor: second }}
        />
      </span>
    </span>
  );
}
