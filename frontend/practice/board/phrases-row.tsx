// The board's way into the phrasebook: a row that opens the word bank's phrase deck, with the
// number of saved phrases once it is known.
import { useTranslation } from 'react-i18next';
import { Button, radii, typography, useTheme } from '../../foundation/design-system';
import { toCssStyle } from '../../foundation/theme/css-style';
import { upperCase } from '../text-case';

export function PhrasesRow({ count, onPress }: { count: number | undefined; onPress: () => void }) {
  const { t, i18n } = useTranslation('phrasebook');
  const theme = useTheme();
  return (
    <Button
      variant="row"
      onPress={onPress}
      data-testid="phrases-row"
      style={{
        gap: 11,
        padding: '13px 15px',
        borderRadius: radii.card,
        ...toCssStyle(theme.cardSurface(3)),
        transform: undefined,
      }}
    >
      <span
        style={{
          width: 4,
          minHeight: 34,
          alignSelf: 'stretch',
          borderRadius: 2,
          backgroundColor: theme.accentAt(4).fill,
        }}
      />
      <span style={{ flex: 1, display: 'flex', flexDirection: 'column', gap: 2 }}>
        <span style={{ fontSize: typography.size.label, fontWeight: 500 }}>{t('compose.title')}</span>
        {count !== undefined && (
          <span style={{ fontSize: typography.size.micro, color: theme.colors.inkFaint }}>
            {`${upperCase(t('list.segmentPhrases'), i18n.language)}  ${count.toLocaleString(i18n.language)}`}
          </span>
        )}
      </span>
      <span aria-hidden style={{ fontSize: 18, opacity: 0.6 }}>
        ›
      </span>
    </Button>
  );
}
