// The head of a phrase: its languages, what the learner wanted to say and what it is for; in
// the wide variant also the share and remove buttons.
import { useTranslation } from 'react-i18next';
import { Button, typography, useTheme } from '../../../foundation/design-system';
import { Icon } from '../../../foundation/design-system/icon';
import { useTapFeedback } from '../../../foundation/design-system/interaction';
import type { UserPhrase } from '../../../foundation/resources/phrases/phrases-records';
import { toCssStyle } from '../../../foundation/theme/css-style';
import { upperCaseFor } from '../../word-list/word-bank-row';
import { headerFontSize } from './phrase-detail-model';

export interface PhraseHeaderProps {
  phrase: UserPhrase;
  wide?: boolean;
  onRemove: () => void;
  onShare: () => void;
  isSharing?: boolean;
}

export function PhraseHeader({
  phrase,
  wide = false,
  onRemove,
  onShare,
  isSharing = false,
}: PhraseHeaderProps) {
  const theme = useTheme();
  const { t, i18n } = useTranslation('phrasebook');
  const tap = useTapFeedback();
  const locale = i18n.language;
  const size = headerFontSize(phrase.sourceText, wide);
  const roundButton = (icon: string, label: string, onPress: () => void, disabled = false) => (
    <Button
      aria-label={label}
      disabled={disabled}
      onPress={() => {
        tap();
        onPress();
      }}
      variant="round"
      style={{ opacity: disabled ? 0.4 : 1 }}
    >
      <Icon name={icon} size={16} color={theme.colors.inkMuted} />
    </Button>
  );
  return (
    <div data-testid="phrase-header" style={{ fontFamily: theme.fonts.base, color: theme.colors.ink }}>
      <div
        style={{
          fontSize: typography.size.micro,
          fontWeight: 900,
          letterSpacing: 2.2,
          color: theme.colors.inkFaint,
        }}
      >
        {`${upperCaseFor(phrase.sourceLanguage, locale)}  →  ${upperCaseFor(phrase.targetLanguage, locale)}`}
      </div>
      <h1
        dir="auto"
        style={{
          margin: `${wide ? 14 : 10}px 0 0`,
          fontSize: size,
          fontWeight: 600,
          lineHeight: 1.28,
          display: '-webkit-box',
          WebkitLineClamp: wide ? 5 : 3,
          WebkitBoxOrient: 'vertical',
          overflow: 'hidden',
          overflowWrap: 'anywhere',
          ...toCssStyle(theme.emboss()),
        }}
      >
        {phrase.sourceText}
      </h1>
      {phrase.function && (
        <div
          dir="auto"
          style={{
            marginTop: 9,
            fontSize: typography.size.caption,
            color: theme.colors.inkFaint,
            whiteSpace: 'nowrap',
            overflow: 'hidden',
            textOverflow: 'ellipsis',
          }}
        >
          {phrase.function}
        </div>
      )}
      <div style={{ marginTop: 15, height: 1, backgroundColor: theme.colors.borderFaint }} />
      {wide && (
        <div style={{ display: 'flex', gap: 12, marginTop: 22 }}>
          {roundButton('share-nodes', t('deck.share'), onShare, isSharing)}
          {roundButton('trash-can', t('deck.remove'), onRemove)}
        </div>
      )}
    </div>
  );
}
